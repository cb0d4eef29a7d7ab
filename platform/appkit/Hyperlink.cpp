#include "Hyperlink.h"

namespace appkit::Hyperlink {

QString hyperlinkFromString(const QString& string, const QUrl& url)
{
    // The colour and the underline are the link's own, whatever the label's palette says.
    return QStringLiteral("<a href=\"%1\"><span style=\"color:#0000ff; text-decoration:underline\">%2</span></a>")
        .arg(url.toString(QUrl::FullyEncoded).toHtmlEscaped(), string.toHtmlEscaped());
}

} // namespace appkit::Hyperlink
