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

bool RtfReader::read(const QByteArray& data, QTextDocument& document, QString* errorText)
{
    if (data.size() > MaximumInputSize)
        return refuse(QStringLiteral("it is larger than %1 MB").arg(MaximumInputSize / (1024 * 1024)), document, errorText);
    rtf::Parser parser(data, {MaximumNestingDepth, MaximumParagraphsAndRuns});
    const std::optional<QList<rtf::Paragraph>> paragraphs = parser.parse();
    if (!paragraphs)
        return refuse(parser.errorText(), document, errorText);
    rtf::fillDocument(document, *paragraphs);
    return true;
}

} // namespace appkit
