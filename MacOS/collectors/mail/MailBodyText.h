#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

class MailMessage;

// The text of a single-part message body as its headers describe it: the transfer encoding
// (quoted-printable, Base64; 7bit, 8bit and binary as they stand) undone, then the bytes read in
// the character set of the content type, or as UTF-8 when it names none this system knows.
namespace MailBodyText {

// Nothing (logged) when the bytes are no text in that character set nor in UTF-8.
std::optional<QString> textOf(const MailMessage& part);

// The content bytes with the transfer encoding of that name undone; an encoding that is not
// known leaves them as they stand.
QByteArray decodedContent(const QByteArray& content, const QString& transferEncoding);
// Soft line breaks joined, "=XX" escapes turned into their bytes, blanks at line ends dropped;
// an "=" that starts no escape stays as it is.
QByteArray decodeQuotedPrintable(QByteArrayView encoded);
// The value of a parameter of a header such as content-type ("text/plain; charset=utf-8"),
// names compared without regard to case and quotes taken off; nothing when it is absent.
std::optional<QString> headerParameter(const QString& headerValue, const QString& name);

} // namespace MailBodyText
