#include "TextElement.h"

#include "Day.h"
#include "SearchHighlighting.h"

#include "Core/logging/ErrorAdditions.h"
#include "platform/appkit/RtfWriter.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/objectstore/Context.h"

STORE_DEFINE_ENTITY(TextElement, Element)

namespace {

bool holdsNoData(const QByteArray& data)
{
    return data.isEmpty();
}

std::optional<appkit::AttributedText> readText(const QByteArray& data, QString* errorText)
{
    if (holdsNoData(data))
        return std::nullopt;
    return appkit::AttributedText::fromRtf(data, errorText);
}

foundation::Error textError(const QString& description)
{
    return ErrorAdditions::errorWithDescription(description, 0);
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
    if (!text && !holdsNoData(data)) {
        // The stored data stay as they are; only what is shown is empty.
        error(QStringLiteral("unable to read the text: %@"), why);
    }
    return text.value_or(appkit::AttributedText());
}

bool TextElement::setText(const appkit::AttributedText& text, foundation::Error* error)
{
    if (!isTextReadable()) {
        ErrorAdditions::deliver(textError(QStringLiteral("The stored text cannot be read, so it is kept as it is and not replaced.")), error, *this);
        return false;
    }
    return replaceReadableText(text.document(), error);
}

bool TextElement::replaceReadableText(const QTextDocument& document, foundation::Error* error)
{
    QString why;
    const std::optional<QByteArray> data = appkit::RtfWriter::writeReadable(document, &why);
    if (!data) {
        ErrorAdditions::deliver(textError(QStringLiteral("The text cannot be stored: %1 The stored text is kept.").arg(why)), error, *this);
        return false;
    }
    setTextData(*data);
    return true;
}

bool TextElement::isTextReadable() const
{
    const QByteArray data = textData();
    QString ignored;
    return holdsNoData(data) || readText(data, &ignored).has_value();
}

bool TextElement::isEmptyString(const QByteArray& data)
{
    if (holdsNoData(data))
        return true;
    // Without a line when it cannot be read: emptiness is asked often.
    QString ignored;
    const std::optional<appkit::AttributedText> text = readText(data, &ignored);
    return text && text->isEmpty();
}

bool TextElement::calculateIsEmpty()
{
    return isEmptyString(textData());
}

void TextElement::deleteContents()
{
    // What cannot be read is not known to be what the user meant to delete.
    if (!isTextReadable()) {
        error(QStringLiteral("the stored text cannot be read -> it is kept"));
        return;
    }
    foundation::NotificationCenter::defaultCenter().post(willDeleteTextNotification, this);
    replaceReadableText(appkit::AttributedText().document());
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
