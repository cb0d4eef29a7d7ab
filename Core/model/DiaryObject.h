#pragma once

#include "Core/logging/LoggingAdditions.h"
#include "platform/objectstore/ManagedObject.h"

// The base of the diary's entity classes: a managed object that logs under its own
// description and finds its texts in the strings tables of its class chain.
class DiaryObject : public store::ManagedObject, public LoggingAdditions {
public:
    QString description() const override;

protected:
    // The indexing flag of objects whose texts the full-text indexes hold.
    bool hasUnstoredState() const override;
    // Stores a value, announcing around it the derived keys that follow from it.
    void setValueAnnouncing(const QString& key, const QVariant& value, const QStringList& derivedKeys);
    // The text for the key from the strings table of this class, then of its base classes.
    QString localizedString(const QString& key) const;
};
