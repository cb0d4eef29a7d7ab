#include "ItemsElement.h"

#include "platform/objectstore/Context.h"

bool ItemsElement::calculateIsEmpty()
{
    // Asked of the store while the items are not loaded: elements are fetched in their
    // thousands (searches, calendars, the index) by code that never reads their items.
    return isToManyEmpty(itemsKey());
}

void ItemsElement::deleteContents()
{
    // The emptiness follows once the context processes the deletions.
    const QList<store::ManagedObject*> items = itemObjects();
    for (store::ManagedObject* item : items)
        managedObjectContext()->deleteObject(item);
}
