#pragma once

#include "ItemsElement.h"

class NewsElementItem;

// The news articles of a day.
class NewsElement : public ItemsElement {
    STORE_ENTITY(NewsElement)
public:
    STORE_TO_MANY(NewsElementItem, items, Items)
};
