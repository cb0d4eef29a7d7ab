#include "MailBodyText.h"

#include "MailMessage.h"

#include "Core/additions/DataBase64.h"
#include "Core/logging/LoggingAdditions.h"
#include "platform/sources/Charset.h"

#include <QStringDecoder>

namespace MailBodyText {
namespace {

const ClassLogger& classLog()
{
    static const ClassLogger logger(QStringLiteral("MailParser"));
    return logger;
}

int hexValue(char character)
{
    if (character >= '0' && character <= '9')
        return character - '0';
    if (character >= 'A' && character <= 'F')
        return character - 'A' + 10;
    if (character >= 'a' && character <= 'f')
        return character - 'a' + 10;
    return -1;
}

bool isBlank(char character)
{
    return character == ' ' || character == '\t';
}

// Drops the blanks that end the decoded line so far: they were padding, not text. Blanks
// before `kept` came from escapes and are text.
void dropTrailingBlanks(QByteArray& decoded, qsizetype kept)
{
    while (decoded.size() > kept && isBlank(decoded.back()))
        decoded.chop(1);
}

std::optional<QString> utf8Text(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        return std::nullopt;
    return text;
}

bool isUnicodeOrAscii(const QString& charset)
{
    static const QStringList names{QStringLiteral("us-ascii"), QStringLiteral("ascii"), QStringLiteral("utf-8"), QStringLiteral("utf8")};
    return names.contains(charset.toLower());
}

} // namespace

QByteArray decodeQuotedPrintable(QByteArrayView encoded)
{
    QByteArray decoded;
    decoded.reserve(encoded.size());
    qsizetype kept = 0;
    for (qsizetype at = 0; at < encoded.size(); ++at) {
        const char character = encoded.at(at);
        if (character == '\n' || (character == '\r' && at + 1 < encoded.size() && encoded.at(at + 1) == '\n')) {
            dropTrailingBlanks(decoded, kept);
            if (character == '\r')
                decoded.append('\r');
            decoded.append('\n');
            if (character == '\r')
                ++at;
            kept = decoded.size();
            continue;
        }
        if (character != '=') {
            decoded.append(character);
            continue;
        }
        // A soft line break: "=", perhaps blanks, then the line end.
        qsizetype next = at + 1;
        while (next < encoded.size() && isBlank(encoded.at(next)))
            ++next;
        if (next == encoded.size() || encoded.at(next) == '\n' || (encoded.at(next) == '\r' && next + 1 < encoded.size() && encoded.at(next + 1) == '\n')) {
            at = next < encoded.size() && encoded.at(next) == '\r' ? next + 1 : next;
            continue;
        }
        const int high = at + 2 < encoded.size() ? hexValue(encoded.at(at + 1)) : -1;
        const int low = high >= 0 ? hexValue(encoded.at(at + 2)) : -1;
        if (low < 0) {
            decoded.append(character);
            continue;
        }
        decoded.append(char((high << 4) | low));
        kept = decoded.size();
        at += 2;
    }
    dropTrailingBlanks(decoded, kept);
    return decoded;
}

QByteArray decodedContent(const QByteArray& content, const QString& transferEncoding)
{
    const QString encoding = transferEncoding.trimmed().toLower();
    if (encoding == QLatin1String("quoted-printable"))
        return decodeQuotedPrintable(content);
    if (encoding == QLatin1String("base64"))
        return DataBase64::dataWithBase64EncodedString(QString::fromLatin1(content));
    if (!encoding.isEmpty() && encoding != QLatin1String("7bit") && encoding != QLatin1String("8bit") && encoding != QLatin1String("binary"))
        classLog().log(QStringLiteral("unknown content transfer encoding '%@' -> the bytes as they stand"), transferEncoding);
    return content;
}

std::optional<QString> headerParameter(const QString& headerValue, const QString& name)
{
    const QStringList pieces = headerValue.split(QLatin1Char(';'));
    for (qsizetype index = 1; index < pieces.size(); ++index) {
        const QString& piece = pieces.at(index);
        const qsizetype equals = piece.indexOf(QLatin1Char('='));
        if (equals < 0 || piece.left(equals).trimmed().compare(name, Qt::CaseInsensitive) != 0)
            continue;
        QString value = piece.mid(equals + 1).trimmed();
        if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
            value = value.mid(1, value.size() - 2);
        return value;
    }
    return std::nullopt;
}

std::optional<QString> textOf(const MailMessage& part)
{
    const MailParser::Headers headers = part.headers().value_or(MailParser::Headers());
    const QByteArray bytes = decodedContent(part.content(), headers.value(QStringLiteral("content-transfer-encoding")));
    const std::optional<QString> charset = headerParameter(part.contentType(), QStringLiteral("charset"));
    if (charset && !charset->isEmpty() && !isUnicodeOrAscii(*charset)) {
        if (std::optional<QString> text = sources::Charset::decode(bytes, *charset))
            return text;
        classLog().log(QStringLiteral("unable to read %d bytes in charset '%@' -> try UTF-8"), bytes.size(), *charset);
    }
    std::optional<QString> text = utf8Text(bytes);
    if (!text)
        classLog().error(QStringLiteral("unable to create string for %d bytes"), bytes.size());
    return text;
}

} // namespace MailBodyText
