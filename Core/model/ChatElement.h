#pragma once

#include "ItemsElement.h"

class ChatElementItem;

// The chats of a day, one item per chat partner and day.
class ChatElement : public ItemsElement {
    STORE_ENTITY(ChatElement)
public:
    STORE_TO_MANY(ChatElementItem, items, Items)
};
