#include "EntityLocalization.h"

#include "Core/logging/LocalizationAdditions.h"

#include "platform/objectstore/ManagedObject.h"

namespace EntityLocalization {

QString localizedStringForKey(const store::EntityClass& entityClass, const QString& key)
{
    QStringList chain;
    for (const store::EntityClass* current = &entityClass; current; current = current->superclass())
        chain.append(current->name());
    return LocalizationAdditions::localizedStringForKey(chain, key);
}

} // namespace EntityLocalization
