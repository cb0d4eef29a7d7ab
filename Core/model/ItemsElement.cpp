#include "ItemsElement.h"

#include "platform/objectstore/Context.h"

bool ItemsElement::calculateIsEmpty()
{
    return itemObjects().isEmpty();
}

void ItemsElement::deleteContents()
{
    // The emptiness follows once the context processes the deletions.
    const QList<store::ManagedObject*> items = itemObjects();
    for (store::ManagedObject* item : items)
        managedObjectContext()->deleteObject(item);
}
