#include "TextElement.h"

#include "Day.h"
#include "SearchHighlighting.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/objectstore/Context.h"

STORE_DEFINE_ENTITY(TextElement, Element)

namespace {

std::optional<appkit::AttributedText> readText(const QByteArray& data, QString* errorText)
{
    if (data.isNull())
        return std::nullopt;
    return appkit::AttributedText::fromRtf(data, errorText);
}

} // namespace

void TextElement::awakeFromInsert()
{
    // The text is set before the emptiness is first computed, so a new element never has
    // nil data.
    setText(appkit::AttributedText());
    Element::awakeFromInsert();
}

void TextElement::setTextData(const QByteArray& data)
{
    setValueAnnouncing(textDataKey, toVariant(data), {textKey});
    setUpdateIndexRequired(true);
    updateIsEmpty();
}

appkit::AttributedText TextElement::text() const
{
    const QByteArray data = textData();
    QString why;
    std::optional<appkit::AttributedText> text = readText(data, &why);
    if (!text && !data.isNull()) {
        // The stored data stay as they are; only what is shown is empty.
        error(QStringLiteral("unable to read the text: %@"), why);
    }
    return text.value_or(appkit::AttributedText());
}

void TextElement::setText(const appkit::AttributedText& text)
{
    setTextData(text.rtf());
}

bool TextElement::isEmptyString(const QByteArray& data)
{
    // Unreadable data count as empty without a line: emptiness is asked often.
    QString ignored;
    const std::optional<appkit::AttributedText> text = readText(data, &ignored);
    return !text || text->isEmpty();
}

bool TextElement::calculateIsEmpty()
{
    return isEmptyString(textData());
}

void TextElement::deleteContents()
{
    foundation::NotificationCenter::defaultCenter().post(willDeleteTextNotification, this);
    setText(appkit::AttributedText());
}

QVariant TextElement::highlightsForPredicate(const store::Predicate& predicate)
{
    const std::optional<QString> searched = SearchHighlighting::containsSearchText(*this, predicate, {QStringLiteral("Text"), QStringLiteral("Page")});
    if (!searched || searched->isEmpty())
        return {};
    if (!text().string().contains(*searched, Qt::CaseSensitive))
        return {};
    return *searched;
}

QVariant TextElement::derivedValue(const QString& key) const
{
    if (key == textKey)
        return QVariant::fromValue(text());
    return Element::derivedValue(key);
}
