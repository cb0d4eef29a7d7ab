#include "DiaryObject.h"

#include "EntityLocalization.h"
#include "IndexedObject.h"

QString DiaryObject::description() const
{
    return store::ManagedObject::description();
}

bool DiaryObject::hasUnstoredState() const
{
    const auto* indexed = dynamic_cast<const IndexedObject*>(this);
    return indexed && indexed->updateIndexRequired();
}

QString DiaryObject::localizedString(const QString& key) const
{
    return EntityLocalization::localizedStringForKey(entityClass(), key);
}

void DiaryObject::setValueAnnouncing(const QString& key, const QVariant& value, const QStringList& derivedKeys)
{
    for (const QString& derived : derivedKeys)
        willChangeValueForKey(derived);
    setValue(key, value);
    for (const QString& derived : derivedKeys)
        didChangeValueForKey(derived);
}
