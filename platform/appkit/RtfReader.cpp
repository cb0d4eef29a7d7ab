#include "RtfReader.h"

#include "RtfParser.h"
#include "platform/foundation/PlatformLog.h"

#include <QTextDocument>

namespace appkit {
namespace {

bool refuse(const QString& why, QTextDocument& document, QString* errorText)
{
    rtf::fillDocument(document, {});
    const QString text = QStringLiteral("Unreadable rich text: %1.").arg(why);
    if (errorText)
        *errorText = text;
    else
        qCWarning(foundation::lcPlatform).noquote() << text;
    return false;
}

} // namespace

QString RtfReader::Limits::inputSizeText() const
{
    constexpr qsizetype megabyte = 1024 * 1024;
    return inputSize % megabyte == 0 ? QStringLiteral("%1 MB").arg(inputSize / megabyte) : QStringLiteral("%1 bytes").arg(inputSize);
}

bool RtfReader::read(const QByteArray& data, QTextDocument& document, QString* errorText)
{
    return readWithin(Limits(), data, document, errorText);
}

bool RtfReader::readWithin(const Limits& limits, const QByteArray& data, QTextDocument& document, QString* errorText)
{
    if (data.size() > limits.inputSize)
        return refuse(QStringLiteral("it is larger than %1").arg(limits.inputSizeText()), document, errorText);
    rtf::Parser parser(data, {limits.nestingDepth, limits.paragraphsAndRuns});
    const std::optional<QList<rtf::Paragraph>> paragraphs = parser.parse();
    if (!paragraphs)
        return refuse(parser.errorText(), document, errorText);
    rtf::fillDocument(document, *paragraphs);
    return true;
}

} // namespace appkit
