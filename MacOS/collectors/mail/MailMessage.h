#pragma once

#include "MailParser.h"

#include "Core/logging/LoggingAdditions.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// An Internet message, or one part of a MIME message: its headers, its content type and body,
// and for multipart messages the parts, each a message of its own. The body bytes are kept as
// they stand; MailBodyText reads them as text.
class MailMessage : public LoggingAdditions {
public:
    static inline const QString defaultContentType = QStringLiteral("text/plain; charset=us-ascii");
    // Parts nested deeper than this are not read: each level needs only a few bytes, and a
    // crafted message must not exhaust the stack.
    static constexpr int maximumNesting = 64;

    explicit MailMessage(QByteArray data);

    // Parses headers, body and parts; false (logged) when the message cannot be read. A part
    // that cannot be read is left out without failing the message.
    bool parse();

    // Nothing before parse().
    std::optional<MailParser::Headers> headers() const;
    bool isMultipart() const { return m_multipart; }
    const QString& contentType() const { return m_contentType; }
    const QByteArray& content() const { return m_content; }
    const QList<MailMessage>& parts() const { return m_parts; }

    QString description() const override;

private:
    MailMessage(QByteArray data, int nesting);

    bool parseParts();
    std::optional<QString> boundary() const;

    QByteArray m_allData;
    int m_nesting = 0;
    std::optional<MailParser> m_parser;
    bool m_multipart = false;
    QString m_contentType;
    QByteArray m_content;
    QList<MailMessage> m_parts;
};
