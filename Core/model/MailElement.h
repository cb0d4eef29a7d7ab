#pragma once

#include "Element.h"

class MailElementItem;

// The mail messages of a day.
class MailElement : public Element {
    STORE_ENTITY(MailElement)
public:
    STORE_TO_MANY(MailElementItem, items, Items)
};
