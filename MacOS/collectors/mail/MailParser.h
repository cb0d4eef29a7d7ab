#pragma once

#include "Core/logging/LoggingAdditions.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVariant>

#include <optional>

class MailMessage;

// Reads mail message files and the header block of Internet messages. A message file is the
// byte count of the message on the first line, the message, then a property list of metadata.
// The header block is read by a small state machine fed with append(): header names are
// lower-cased, folded lines joined, encoded words decoded, and a later header of the same name
// replaces an earlier one. Line ends are line feeds; a carriage return is an ordinary byte.
// Header values must be ASCII. No state is shared between parsers: any thread may use one.
class MailParser : public LoggingAdditions {
public:
    using Headers = QHash<QString, QString>;

    // The message bytes of a message file; nothing (logged) when the file is broken. With a
    // metadata out-parameter the property list after the message is read into it (left invalid,
    // and logged, when it cannot be read); the message is returned all the same.
    static std::optional<QByteArray> parseEmailDataFromSpotlightData(const QByteArray& data, QVariant* metadata = nullptr);
    static std::optional<QString> parsePlainTextOfEmail(const QByteArray& message);
    static std::optional<QString> plainTextFromMessage(const MailMessage& message);

    MailParser() = default;

    // Feeds more bytes; false once a header value could not be read.
    bool append(const QByteArray& data);
    // Only once the header block has ended.
    std::optional<Headers> headers() const;
    // The header values as they stood in the message, unfolded but not decoded; for readers
    // of structured values such as address lists, which decode the parts themselves.
    std::optional<Headers> rawHeaders() const;
    std::optional<QByteArray> body() const;

    QString decodeEncodedWords(const QString& value) const;
    std::optional<QString> decodeEncodedWord(const QString& text, const QString& charset, const QString& quoting) const;
    std::optional<QString> decodeEncodedWord(const QString& word) const;

private:
    enum class State { HeaderName = 1, BeforeValue, Value, NextLine, Body };

    bool storeHeader(qsizetype index);
    std::optional<QString> decodeQuoted(const QString& text, const QString& charset) const;

    Headers m_headers;
    Headers m_rawHeaders;
    State m_state = State::HeaderName;
    bool m_failed = false;
    QByteArray m_data;
    qsizetype m_beginKeyDataIndex = 0;
    qsizetype m_beginValueDataIndex = -1;
    qsizetype m_beginBodyDataIndex = -1;
    QString m_key;
};
