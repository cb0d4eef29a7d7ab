#pragma once

#include <QString>

namespace store {
class EntityClass;
}

// Texts of the entity classes: the strings tables of the class and its superclasses, nearest
// first, with the key as the last answer.
namespace EntityLocalization {

QString localizedStringForKey(const store::EntityClass& entityClass, const QString& key);

template <class T>
QString localizedStringForKey(const QString& key)
{
    return localizedStringForKey(T::staticEntityClass(), key);
}

} // namespace EntityLocalization
