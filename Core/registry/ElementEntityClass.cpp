#include "ElementEntityClass.h"

#include "platform/objectstore/ManagedObject.h"

namespace ElementEntityClass {

const store::EntityClass* entityClassNamed(const QString& name)
{
    return store::EntityClassRegistry::shared().classNamed(name);
}

} // namespace ElementEntityClass
