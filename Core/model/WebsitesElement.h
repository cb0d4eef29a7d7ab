#pragma once

#include "ItemsElement.h"

class WebsitesElementItem;

// The web pages visited on a day.
class WebsitesElement : public ItemsElement {
    STORE_ENTITY(WebsitesElement)
public:
    STORE_TO_MANY(WebsitesElementItem, items, Items)
};
