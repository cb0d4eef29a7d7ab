#pragma once

#include "Core/logging/LoggingAdditions.h"

#include <QVariant>

// Whether the mail menu's items are enabled, from the selected items (a list, or none).
// Delete and open-mails: enabled for none and for a selection with members.
class MailElementDeleteMenuItemEnabledValueTransformer {
public:
    QVariant transformedValue(const QVariant& value) const;
};

class MailElementOpenEmailsMenuEnableValueTransformer : public MailElementDeleteMenuItemEnabledValueTransformer {};

// Opening in the mail program: enabled only for a selection with members.
class MailElementOpenUsingAppleMailValueTransformer {
public:
    QVariant transformedValue(const QVariant& value) const;
};

// The user's own mail addresses as one line of text and back: joined by ", "; split at
// blanks, commas and semicolons, keeping the parts with an "@".
class MailAddressesArrayToStringValueTransformer : public LoggingAdditions {
public:
    static bool allowsReverseTransformation() { return true; }
    QVariant transformedValue(const QVariant& value) const;
    QVariant reverseTransformedValue(const QVariant& value) const;
};
