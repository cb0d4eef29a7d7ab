#include "DiaryObject.h"

#include "EntityLocalization.h"
#include "IndexedObject.h"

QString DiaryObject::description() const
{
    return store::ManagedObject::description();
}

// Only a document the indexes hold already needs the flag: one without a stored number is
// indexed by the catch-up of the next opening anyway, so that a program without a search engine
// keeps none of what it wrote.
bool DiaryObject::hasUnstoredState() const
{
    const auto* indexed = dynamic_cast<const IndexedObject*>(this);
    return indexed && indexed->updateIndexRequired() && !primitiveValue(QStringLiteral("searchIndexID")).isNull();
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
