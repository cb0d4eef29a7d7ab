#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <optional>

// One message as the mail query reports it, read from the item's values: when and by whom it
// was written, to whom, and whether it is junk.
struct FoundMail {
    QString path;
    // The diary date at which the message was written; invalid when the item has none.
    QDateTime date;
    QString subject;
    QString messageId;
    // Unknown when neither the folder nor the flags tell.
    std::optional<bool> spam;
    // The names of the senders when there is one for every address, otherwise the addresses;
    // the same for the recipients.
    QStringList senders;
    QStringList senderAddresses;
    QStringList recipients;
    QStringList recipientAddresses;

    static FoundMail fromItem(const QVariantMap& item);

    // A sender or recipient shown by the bare address takes the name that nameOf gives for it
    // (the person of the address book), where it gives one.
    void nameKnownAddresses(const std::function<std::optional<QString>(const QString& address)>& nameOf);

    bool isJunk() const { return spam.value_or(false); }

    // The people the user corresponds with in this message, as their display texts: the other
    // recipients of a message one of the own addresses wrote, the other senders of a message
    // sent to one of them; nobody when no own address takes part.
    QStringList correspondents(const QStringList& ownAddresses) const;
};
