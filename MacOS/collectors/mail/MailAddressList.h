#pragma once

#include <QList>
#include <QString>

class MailParser;

// One mailbox of an address header: the display name (empty when there is none) and the
// address.
struct MailAddress {
    QString name;
    QString address;

    // The name, or the address when there is no name.
    QString displayText() const { return name.isEmpty() ? address : name; }
    bool operator==(const MailAddress&) const = default;
};

// Reads address headers ("From", "To", "Cc") as the message holds them, before any decoding:
// mailboxes are separated by commas outside quotes, comments and angle brackets; group names
// are dropped; display names are unquoted and their encoded words decoded.
namespace MailAddressList {

QList<MailAddress> parse(const QString& rawValue, const MailParser& decoder);

} // namespace MailAddressList
