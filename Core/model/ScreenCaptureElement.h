#pragma once

#include "ItemsElement.h"

class ScreenCaptureElementItem;

// The captures of the screen taken on the day, in the order of their positions.
class ScreenCaptureElement : public ItemsElement {
    STORE_ENTITY(ScreenCaptureElement)
public:
    STORE_TO_MANY(ScreenCaptureElementItem, items, Items)

    QList<ScreenCaptureElementItem*> sortedItems() const;
};
