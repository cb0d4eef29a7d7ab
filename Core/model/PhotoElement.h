#pragma once

#include "ItemsElement.h"

class PhotoElementItem;

// The photos the user added to the day, in the order of their positions.
class PhotoElement : public ItemsElement {
    STORE_ENTITY(PhotoElement)
public:
    STORE_TO_MANY(PhotoElementItem, items, Items)

    QList<PhotoElementItem*> sortedItems() const;
};
