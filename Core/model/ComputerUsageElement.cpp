#include "ComputerUsageElement.h"

#include "ComputerUsageElementItem.h"

#include "platform/objectstore/Context.h"

STORE_DEFINE_ENTITY(ComputerUsageElement, Element)
STORE_DEFINE_ENTITY(ComputerUsageElementItem, store::ManagedObject)
