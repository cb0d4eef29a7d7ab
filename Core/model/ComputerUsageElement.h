#pragma once

#include "ItemsElement.h"

class ComputerUsageElementItem;

// The periods of the day in which the computer was in use.
class ComputerUsageElement : public ItemsElement {
    STORE_ENTITY(ComputerUsageElement)
public:
    STORE_TO_MANY(ComputerUsageElementItem, items, Items)
};
