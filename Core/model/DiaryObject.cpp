#include "DiaryObject.h"

#include "Core/logging/LocalizationAdditions.h"

QString DiaryObject::description() const
{
    return store::ManagedObject::description();
}

QString DiaryObject::localizedString(const QString& key) const
{
    QStringList classChain;
    for (const store::EntityClass* c = &entityClass(); c; c = c->superclass())
        classChain.append(c->name());
    return LocalizationAdditions::localizedStringForKey(classChain, key);
}

void DiaryObject::setValueAnnouncing(const QString& key, const QVariant& value, const QStringList& derivedKeys)
{
    for (const QString& derived : derivedKeys)
        willChangeValueForKey(derived);
    setValue(key, value);
    for (const QString& derived : derivedKeys)
        didChangeValueForKey(derived);
}
