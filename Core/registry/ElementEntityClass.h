#pragma once

#include <QString>

namespace store {
class EntityClass;
}

// Where the registry of element kinds meets the object store: the entity class of a kind is
// named in the registry's table and resolved among the store's entity classes.
namespace ElementEntityClass {

// Null when the object store has no entity class of that name.
const store::EntityClass* entityClassNamed(const QString& name);

} // namespace ElementEntityClass
