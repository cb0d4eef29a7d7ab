#pragma once

#include "NamedRecord.h"

class PersonsElementItem;

// A person of the diary, shared by the days the user met or wrote to them.
class Person : public NamedRecord {
    STORE_ENTITY(Person)
public:
    STORE_TO_MANY(PersonsElementItem, items, Items)
};
