#include "MailMessage.h"

#include "Core/additions/DataSearching.h"
#include "platform/foundation/Description.h"

MailMessage::MailMessage(QByteArray data)
    : MailMessage(std::move(data), 0)
{
}

MailMessage::MailMessage(QByteArray data, int nesting)
    : m_allData(std::move(data))
    , m_nesting(nesting)
{
}

bool MailMessage::parse()
{
    if (m_nesting > maximumNesting) {
        error(QStringLiteral("parts nested more than %d deep"), maximumNesting);
        return false;
    }
    m_parser.emplace();
    if (!m_parser->append(m_allData)) {
        error(QStringLiteral("unable to parse the message because MailParser reports error"));
        return false;
    }
    const std::optional<MailParser::Headers> headers = m_parser->headers();
    if (!headers) {
        error(QStringLiteral("headers not parsable"));
        return false;
    }
    m_contentType = headers->value(QStringLiteral("content-type"), defaultContentType);
    m_content = m_parser->body().value_or(QByteArray());
    m_multipart = m_contentType.startsWith(QLatin1String("multipart/"));
    if (!m_multipart)
        return true;
    return parseParts();
}

std::optional<QString> MailMessage::boundary() const
{
    const qsizetype semicolon = m_contentType.indexOf(QLatin1Char(';'));
    if (semicolon < 0) {
        error(QStringLiteral("no semicolon found in multipart message with content type '%@'"), m_contentType);
        return std::nullopt;
    }
    static const QLatin1String parameter("boundary=");
    const qsizetype at = m_contentType.indexOf(parameter, semicolon, Qt::CaseInsensitive);
    if (at < 0) {
        error(QStringLiteral("no 'boundary' parameter found in multipart message with content type '%@'"), m_contentType);
        return std::nullopt;
    }
    const qsizetype start = at + parameter.size();
    const qsizetype end = m_contentType.indexOf(QLatin1Char(';'), start);
    QString value = m_contentType.mid(start, end < 0 ? -1 : end - start);
    while (value.startsWith(QLatin1Char('"')))
        value.remove(0, 1);
    while (value.endsWith(QLatin1Char('"')))
        value.chop(1);
    return value;
}

bool MailMessage::parseParts()
{
    const std::optional<QString> boundaryText = boundary();
    if (!boundaryText)
        return false;
    const QByteArray delimiter = QStringLiteral("\n--%1\n").arg(*boundaryText).toLatin1();
    const QByteArray closingDelimiter = QStringLiteral("\n--%1--\n").arg(*boundaryText).toLatin1();
    m_parts.clear();
    if (m_content.isEmpty())
        return true;
    const qint64 contentLength = m_content.size();
    const foundation::Range closingRange = DataSearching::rangeOfData(m_content, closingDelimiter, false, {0, contentLength});
    if (!closingRange.isFound()) {
        error(QStringLiteral("no ending boundary '%@' found"), QString::fromLatin1(closingDelimiter));
        return false;
    }
    // The preamble before the first delimiter and the epilogue after the closing one are not
    // parts. A delimiter must lie wholly before the closing delimiter to count as the first.
    const qint64 closing = closingRange.location;
    const foundation::Range first = DataSearching::rangeOfData(m_content, delimiter, true, {0, closing});
    if (!first.isFound())
        return true;
    qint64 partStart = first.end();
    for (;;) {
        const foundation::Range next = DataSearching::rangeOfData(m_content, delimiter, true, {partStart, contentLength - partStart});
        const qint64 partEnd = next.isFound() ? next.location : closing;
        const qint64 length = partEnd - partStart;
        if (length < 0) {
            error(QStringLiteral("absurd partData . length: %d"), length);
            return false;
        }
        MailMessage part(m_content.mid(partStart, length), m_nesting + 1);
        if (part.parse())
            m_parts << std::move(part);
        else
            error(QStringLiteral("error parsing part -> ignore it"));
        if (!next.isFound())
            return true;
        partStart = next.end();
    }
}

std::optional<MailParser::Headers> MailMessage::headers() const
{
    if (!m_parser)
        return std::nullopt;
    return m_parser->headers();
}

QString MailMessage::description() const
{
    const QString base = LoggingAdditions::description();
    if (!m_parser)
        return base + QStringLiteral("(not parsed)");
    const std::optional<MailParser::Headers> parsed = m_parser->headers();
    if (!parsed)
        return base + QStringLiteral("(headers not parsed)");
    QVariantMap headers;
    for (auto header = parsed->cbegin(); header != parsed->cend(); ++header)
        headers.insert(header.key(), header.value());
    return base + QStringLiteral("(headers=%1)").arg(foundation::describe(headers));
}
