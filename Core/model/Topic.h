#pragma once

#include "NamedRecord.h"

class TopicElementItem;

// A topic of the diary, shared by the days that name it.
class Topic : public NamedRecord {
    STORE_ENTITY(Topic)
public:
    STORE_TO_MANY(TopicElementItem, items, Items)
};
