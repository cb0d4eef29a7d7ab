#pragma once

#include "NamedRecord.h"

class PlaceElementItem;

// A place of the diary, shared by the days the user was there.
class Place : public NamedRecord {
    STORE_ENTITY(Place)
public:
    STORE_TO_MANY(PlaceElementItem, items, Items)
};
