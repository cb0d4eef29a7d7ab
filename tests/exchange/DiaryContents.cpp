#include "DiaryContents.h"

#include "Core/model/Day.h"
#include "Core/model/Diary.h"
#include "Core/model/Element.h"
#include "Core/model/File.h"
#include "Core/model/TextElement.h"
#include "MacOS/exchange/archive/ArchiveFormats.h"
#include "platform/objectstore/Model.h"

#include <QCryptographicHash>
#include <QSet>

namespace exchangetest {

namespace {

// Values that stay in the diary they were made in: bookkeeping of the collectors and indexes,
// the stored page contents, and the links between the persons of a day and its mails and chats.
const QSet<QString> localKeys{"importState", "searchIndexID", "content", "copied", "isEmpty", "textData", "extension",
                              "element",     "day",           "diary",   "item",   "persons", "mails",   "chats"};

QString textOf(const QVariant& value, store::AttributeType type)
{
    // An archive writes a text the item lacks as an empty one, which reads the same everywhere.
    if (type == store::AttributeType::String)
        return value.toString();
    if (!value.isValid() || value.isNull())
        return QStringLiteral("nil");
    switch (type) {
    case store::AttributeType::Date:
        return ArchiveFormats::stringFromDate(value.toDateTime());
    case store::AttributeType::Binary:
        return QString::fromLatin1(QCryptographicHash::hash(value.toByteArray(), QCryptographicHash::Sha1).toHex());
    default:
        return value.toString();
    }
}

QString relatedText(store::ManagedObject* related)
{
    if (!related)
        return QStringLiteral("nil");
    if (auto* file = dynamic_cast<File*>(related))
        return QStringLiteral("file ") + QString::fromLatin1(QCryptographicHash::hash(file->readData(), QCryptographicHash::Sha1).toHex());
    // Shared records go by what names them.
    QStringList names;
    for (const char* key : {"name", "bundleID"}) {
        if (related->entity().attribute(QString::fromLatin1(key)))
            names.append(related->value(QString::fromLatin1(key)).toString());
    }
    return names.join(QLatin1Char('/'));
}

// One object's travelling values, "key=value" joined.
QString lineOf(store::ManagedObject* object)
{
    QStringList parts;
    for (const store::Attribute* attribute : object->entity().attributes()) {
        if (!localKeys.contains(attribute->name))
            parts.append(attribute->name + QLatin1Char('=') + textOf(object->value(attribute->name), attribute->type));
    }
    for (const store::Relationship* relationship : object->entity().relationships()) {
        if (!relationship->toMany && !localKeys.contains(relationship->name))
            parts.append(relationship->name + QLatin1Char('=') + relatedText(object->toOne(relationship->name)));
    }
    return parts.join(QStringLiteral(" | "));
}

} // namespace

DiaryContents DiaryContents::of(Diary* diary)
{
    DiaryContents contents;
    for (Day* day : diary->days()) {
        ++contents.m_dayCount;
        const QString date = ArchiveFormats::stringFromDate(day->date());
        for (Element* element : day->elements()) {
            if (element->isEmpty())
                continue;
            QStringList lines{lineOf(element)};
            if (auto* text = dynamic_cast<TextElement*>(element))
                lines.append(QStringLiteral("text=") + text->text().string() + QStringLiteral(" rtf=") +
                             QString::fromLatin1(QCryptographicHash::hash(text->text().rtf(), QCryptographicHash::Sha1).toHex()));
            QStringList items;
            for (const store::Relationship* relationship : element->entity().relationships()) {
                if (relationship->toMany) {
                    for (store::ManagedObject* item : element->toMany(relationship->name))
                        items.append(relationship->name + QStringLiteral(": ") + lineOf(item));
                }
            }
            items.sort();
            contents.m_elements.insert(date + QLatin1Char(' ') + element->entity().name(), lines + items);
        }
    }
    return contents;
}

QMap<QString, qint64> DiaryContents::itemCounts() const
{
    QMap<QString, qint64> counts;
    for (auto element = m_elements.cbegin(); element != m_elements.cend(); ++element) {
        const QString kind = element.key().section(QLatin1Char(' '), 2);
        counts[kind] += 1;
        for (const QString& line : element.value()) {
            if (line.contains(QStringLiteral(": ")))
                counts[kind + QStringLiteral(" items")] += 1;
        }
    }
    return counts;
}

QString DiaryContents::firstDifference(const DiaryContents& expected, const DiaryContents& actual)
{
    if (expected.m_dayCount != actual.m_dayCount)
        return QStringLiteral("days: %1 expected, %2 found").arg(expected.m_dayCount).arg(actual.m_dayCount);
    QSet<QString> keys(expected.m_elements.keyBegin(), expected.m_elements.keyEnd());
    keys.unite(QSet<QString>(actual.m_elements.keyBegin(), actual.m_elements.keyEnd()));
    QStringList sorted = keys.values();
    sorted.sort();
    for (const QString& key : sorted) {
        const QStringList left = expected.m_elements.value(key);
        const QStringList right = actual.m_elements.value(key);
        if (left == right)
            continue;
        for (qsizetype line = 0; line < std::max(left.size(), right.size()); ++line) {
            if (left.value(line) != right.value(line))
                return QStringLiteral("%1, line %2:\n  expected: %3\n  found:    %4").arg(key).arg(line).arg(left.value(line, "(none)"), right.value(line, "(none)"));
        }
    }
    return QString();
}

} // namespace exchangetest
