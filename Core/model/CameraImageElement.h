#pragma once

#include "ItemsElement.h"

class CameraImageElementItem;

// The pictures taken with the camera on the day, in the order of their positions.
class CameraImageElement : public ItemsElement {
    STORE_ENTITY(CameraImageElement)
public:
    STORE_TO_MANY(CameraImageElementItem, items, Items)

    QList<CameraImageElementItem*> sortedItems() const;
};
