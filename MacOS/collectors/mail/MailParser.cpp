#include "MailParser.h"

#include "MailBodyText.h"
#include "MailMessage.h"

#include "Core/additions/DataBase64.h"
#include "platform/foundation/PropertyList.h"
#include "platform/sources/Charset.h"


#include <cctype>
#include <climits>

namespace {

const ClassLogger& classLog()
{
    static const ClassLogger logger(QStringLiteral("MailParser"));
    return logger;
}

constexpr char lineFeed = '\n';

bool isBlank(char byte)
{
    return byte == ' ' || byte == '\t';
}

bool isAscii(QByteArrayView bytes)
{
    for (const char byte : bytes) {
        if (uchar(byte) > 0x7f)
            return false;
    }
    return true;
}

// Leading white space and a sign are allowed, the digits end at the first other character, no
// digits give 0; text that is not ASCII counts as no text.
qint64 integerValue(QByteArrayView text)
{
    if (!isAscii(text))
        return 0;
    qsizetype at = 0;
    while (at < text.size() && std::isspace(uchar(text.at(at))))
        ++at;
    bool negative = false;
    if (at < text.size() && (text.at(at) == '-' || text.at(at) == '+'))
        negative = text.at(at++) == '-';
    qint64 value = 0;
    for (; at < text.size() && std::isdigit(uchar(text.at(at))); ++at) {
        value = value * 10 + (text.at(at) - '0');
        if (value > INT_MAX)
            return negative ? INT_MIN : INT_MAX;
    }
    return negative ? -value : value;
}

// Text of this system's C strings: UTF-8. Broken sequences are kept as replacement characters.
QString cStringText(QByteArrayView bytes)
{
    return QString::fromUtf8(bytes);
}

int hexValue(QChar c)
{
    if (c >= u'0' && c <= u'9')
        return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    return -1;
}

QString unfolded(const QString& value)
{
    QString result;
    result.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value.at(i) == u'\n' && i + 1 < value.size() && (value.at(i + 1) == u' ' || value.at(i + 1) == u'\t')) {
            ++i;
            continue;
        }
        result.append(value.at(i));
    }
    return result;
}

} // namespace

std::optional<QByteArray> MailParser::parseEmailDataFromSpotlightData(const QByteArray& data, QVariant* metadata)
{
    if (data.isNull()) {
        classLog().error(QStringLiteral("unable to parse the email file data: NULL-pointer"));
        return std::nullopt;
    }
    if (data.isEmpty()) {
        classLog().error(QStringLiteral("unable to parse the email file data: zero-length"));
        return std::nullopt;
    }
    qsizetype lineEnd = -1;
    for (qsizetype i = 0; i < data.size(); ++i) {
        if (data.at(i) == '\n' || data.at(i) == '\r') {
            lineEnd = i;
            break;
        }
    }
    if (lineEnd < 0) {
        classLog().error(QStringLiteral("unable to parse the email file data: no line break found"));
        return std::nullopt;
    }
    const qint64 count = integerValue(QByteArrayView(data).first(lineEnd));
    if (count < 0) {
        classLog().error(QStringLiteral("unable to parse the email file data: negative byte count %lld"), count);
        return std::nullopt;
    }
    const qsizetype start = lineEnd + 1;
    if (data.size() - start < count) {
        classLog().error(QStringLiteral("mail file too small"));
        return std::nullopt;
    }
    if (metadata) {
        *metadata = QVariant();
        QString why;
        const std::optional<QVariant> read = foundation::PropertyList::read(data.mid(start + count), &why);
        if (read)
            *metadata = *read;
        else
            classLog().error(QStringLiteral("error parsing mail metadata: %@"), why);
    }
    return data.mid(start, count);
}

std::optional<QString> MailParser::parsePlainTextOfEmail(const QByteArray& message)
{
    MailMessage parsed(message);
    if (!parsed.parse()) {
        classLog().error(QStringLiteral("unable to parse message"));
        return std::nullopt;
    }
    return plainTextFromMessage(parsed);
}

std::optional<QString> MailParser::plainTextFromMessage(const MailMessage& message)
{
    const QString& contentType = message.contentType();
    if (!message.isMultipart()) {
        if (!contentType.startsWith(QLatin1String("text/plain")))
            return std::nullopt;
        return MailBodyText::textOf(message);
    }
    if (contentType.contains(QLatin1String("mixed"))) {
        QString joined(QLatin1String(""));
        for (const MailMessage& part : message.parts()) {
            if (const std::optional<QString> text = plainTextFromMessage(part))
                joined += *text;
        }
        return joined;
    }
    if (contentType.contains(QLatin1String("alternative"))) {
        for (const MailMessage& part : message.parts()) {
            if (part.isMultipart() || !part.contentType().startsWith(QLatin1String("text/plain")))
                continue;
            if (std::optional<QString> text = plainTextFromMessage(part))
                return text;
        }
    }
    return std::nullopt;
}

bool MailParser::append(const QByteArray& data)
{
    if (m_failed)
        return false;
    const qsizetype first = m_data.size();
    m_data.append(data);
    for (qsizetype index = first; index < m_data.size(); ++index) {
        const char byte = m_data.at(index);
        switch (m_state) {
        case State::HeaderName:
            if (byte == ':') {
                m_key = cStringText(QByteArrayView(m_data).sliced(m_beginKeyDataIndex, index - m_beginKeyDataIndex)).toLower();
                m_beginKeyDataIndex = -1;
                m_state = State::BeforeValue;
            } else if (byte == lineFeed) {
                m_beginBodyDataIndex = index + 1;
                m_state = State::Body;
            }
            break;
        case State::BeforeValue:
            if (isBlank(byte))
                break;
            m_beginValueDataIndex = index;
            m_state = byte == lineFeed ? State::NextLine : State::Value;
            break;
        case State::Value:
            if (byte == lineFeed)
                m_state = State::NextLine;
            break;
        case State::NextLine:
            if (isBlank(byte)) {
                m_state = State::Value; // the value goes on on this line
                break;
            }
            if (!storeHeader(index)) {
                m_failed = true;
                return false;
            }
            m_beginKeyDataIndex = index;
            m_state = State::HeaderName;
            --index; // this byte begins the next header name
            break;
        case State::Body:
            return true;
        }
    }
    return true;
}

bool MailParser::storeHeader(qsizetype index)
{
    if (m_beginValueDataIndex < 0)
        return true;
    const qsizetype length = index - 1 - m_beginValueDataIndex;
    if (length <= 0)
        return true;
    const QByteArrayView bytes = QByteArrayView(m_data).sliced(m_beginValueDataIndex, length);
    // 8-bit bytes in a content type can only spell a charset nobody knows: its text falls back
    // as for any unknown charset. Elsewhere they stop the machine.
    if (!isAscii(bytes) && m_key != QLatin1String("content-type"))
        return false;
    const QString raw = unfolded(QString::fromLatin1(bytes));
    m_rawHeaders.insert(m_key, raw);
    m_headers.insert(m_key, decodeEncodedWords(raw));
    return true;
}

std::optional<MailParser::Headers> MailParser::headers() const
{
    if (m_state != State::Body)
        return std::nullopt;
    return m_headers;
}

std::optional<MailParser::Headers> MailParser::rawHeaders() const
{
    if (m_state != State::Body)
        return std::nullopt;
    return m_rawHeaders;
}

std::optional<QByteArray> MailParser::body() const
{
    if (m_state != State::Body)
        return std::nullopt;
    return m_data.mid(m_beginBodyDataIndex);
}

QString MailParser::decodeEncodedWords(const QString& value) const
{
    QString result;
    qsizetype position = 0;
    for (;;) {
        const qsizetype start = value.indexOf(QLatin1String("=?"), position);
        const qsizetype semicolon = value.indexOf(QLatin1Char(';'), position);
        // Parameters after a semicolon are left as they are.
        if (start < 0 || (semicolon >= 0 && semicolon < start))
            break;
        result += QStringView(value).sliced(position, start - position);
        const qsizetype charsetEnd = value.indexOf(QLatin1Char('?'), start + 2);
        const qsizetype letterEnd = charsetEnd < 0 ? -1 : value.indexOf(QLatin1Char('?'), charsetEnd + 1);
        const qsizetype textEnd = letterEnd < 0 ? -1 : value.indexOf(QLatin1String("?="), letterEnd + 1);
        if (textEnd < 0) {
            result += QStringView(value).sliced(start);
            return result;
        }
        const QString charset = value.mid(start + 2, charsetEnd - start - 2);
        const QString letter = value.mid(charsetEnd + 1, letterEnd - charsetEnd - 1);
        const QString text = value.mid(letterEnd + 1, textEnd - letterEnd - 1);
        const std::optional<QString> decoded = decodeEncodedWord(text, charset, letter);
        result += decoded ? *decoded : text;
        position = textEnd + 2;
    }
    result += QStringView(value).sliced(position);
    return result;
}

std::optional<QString> MailParser::decodeEncodedWord(const QString& text, const QString& charset, const QString& quoting) const
{
    if (!sources::Charset::isKnown(charset))
        return std::nullopt;
    const QString letter = quoting.toLower();
    if (letter == QLatin1String("b"))
        return sources::Charset::decode(DataBase64::dataWithBase64EncodedString(text), charset);
    if (letter == QLatin1String("q"))
        return decodeQuoted(text, charset);
    return std::nullopt;
}

std::optional<QString> MailParser::decodeQuoted(const QString& text, const QString& charset) const
{
    QString result;
    // Escapes that follow each other are converted together: one character may take several.
    QByteArray run;
    const auto flushRun = [&]() {
        if (run.isEmpty())
            return true;
        const std::optional<QString> converted = sources::Charset::decode(run, charset);
        run.clear();
        if (!converted)
            return false;
        result += *converted;
        return true;
    };
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text.at(i);
        if (c != u'=') {
            if (!flushRun())
                return std::nullopt;
            result += c == u'_' ? QChar(u' ') : c;
            ++i;
            continue;
        }
        if (i + 2 >= text.size()) {
            error(QStringLiteral("missing hex characters in string %@"), text);
            return result;
        }
        const int high = hexValue(text.at(i + 1));
        if (high < 0)
            return std::nullopt;
        const int low = hexValue(text.at(i + 2));
        run.append(char(low < 0 ? high : high * 16 + low));
        i += 3;
    }
    if (!flushRun())
        return std::nullopt;
    return result;
}

std::optional<QString> MailParser::decodeEncodedWord(const QString& word) const
{
    if (word.size() < 3 || !word.startsWith(QLatin1String("=?")) || !word.endsWith(QLatin1String("?=")))
        return word;
    const qsizetype first = word.indexOf(QLatin1Char('?'), 2);
    if (first < 0 || first > word.size() - 4)
        return word;
    const qsizetype second = word.indexOf(QLatin1Char('?'), first + 1);
    if (second < 0)
        return word;
    const qsizetype textStart = second + 1;
    const qsizetype textLength = word.size() - 2 - textStart;
    if (textLength < 0) {
        error(QStringLiteral("length <0"));
        return std::nullopt;
    }
    const QString charset = word.mid(2, first - 2).toLower();
    const std::optional<QString> decoded = decodeEncodedWord(word.mid(textStart, textLength), charset, word.mid(first + 1, second - first - 1));
    return decoded ? *decoded : word;
}
