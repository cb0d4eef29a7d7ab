#include "TextPasteReader.h"

#include <QMimeData>

namespace {

// Rich text travels as RTF under either name; HTML is offered by most programs beside plain text.
const QStringList richTextTypes = {QStringLiteral("text/rtf"), QStringLiteral("application/rtf")};
const QString htmlType = QStringLiteral("text/html");
const QString plainTextType = QStringLiteral("text/plain");

} // namespace

QStringList TextPasteReader::readablePasteboardTypes()
{
    return richTextTypes + QStringList{htmlType, plainTextType};
}

bool TextPasteReader::offersReadableType(const QMimeData& data)
{
    const QStringList readable = readablePasteboardTypes();
    for (const QString& type : readable) {
        if (data.hasFormat(type))
            return true;
    }
    return false;
}

bool TextPasteReader::offersPastedType(const QMimeData& data)
{
    for (const QString& type : richTextTypes) {
        if (data.hasFormat(type))
            return true;
    }
    return data.hasFormat(plainTextType);
}

std::optional<TextPasteReader::Pasted> TextPasteReader::read(const QMimeData& data, bool asString, QString* why)
{
    for (const QString& type : richTextTypes) {
        if (!data.hasFormat(type))
            continue;
        std::optional<appkit::AttributedText> text = appkit::AttributedText::fromRtf(data.data(type), why);
        if (!text)
            return std::nullopt;
        // The reader never carries pictures or other objects.
        if (asString)
            return Pasted(text->string());
        return Pasted(*text);
    }
    if (data.hasFormat(plainTextType))
        return Pasted(data.text());
    if (why)
        *why = QStringLiteral("no rich or plain text among %1").arg(data.formats().join(QStringLiteral(", ")));
    return std::nullopt;
}
