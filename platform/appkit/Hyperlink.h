#pragma once

#include <QString>
#include <QUrl>

namespace appkit::Hyperlink {

// The whole string as a link to the address, blue with a single underline, in the rich-text
// markup that Qt's labels and message boxes take.
QString hyperlinkFromString(const QString& string, const QUrl& url);

} // namespace appkit::Hyperlink
