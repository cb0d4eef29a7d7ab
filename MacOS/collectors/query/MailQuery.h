#pragma once

#include "SpotlightQuery.h"

// The query for mail messages. Each found message file is read and checked on the query's
// thread; what is not to be recorded (outgoing mail, drafts, feed articles, notes, unreadable
// files) is left out, and the rest becomes an item with the message's identifier and, when it
// is known, whether it is junk.
class MailQuery : public SpotlightQuery {
    Q_OBJECT
public:
    // Keys that the items add to the file's values.
    static inline const QString messageIdKey = QStringLiteral("MessageId");
    static inline const QString spamKey = QStringLiteral("Spam");

    explicit MailQuery(QObject* parent = nullptr);

protected:
    std::optional<QVariantMap> prepareItem(const QVariantMap& attributes) const override;

private:
    std::optional<bool> junkState(const QString& path, const std::optional<qint64>& flags) const;
};
