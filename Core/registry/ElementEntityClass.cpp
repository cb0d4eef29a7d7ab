#include "ElementEntityClass.h"

namespace ElementEntityClass {

const store::EntityClass* entityClassNamed(const QString& name)
{
    // The object store does not take part in this build yet, so no entity class is known.
    Q_UNUSED(name);
    return nullptr;
}

} // namespace ElementEntityClass
