#pragma once

#include "platform/objectstore/ManagedObject.h"

class Day;

// The base of the element kinds: one element of a kind per day. Kinds without a class of their
// own are made of this class.
class Element : public store::ManagedObject {
    STORE_ENTITY(Element)
public:
    STORE_TO_ONE(Day, day, setDay)
};
