#pragma once

#include "platform/objectstore/ManagedObject.h"

class Diary;
class Element;

// One calendar day of the diary, identified by its diary date at midnight.
class Day : public store::ManagedObject {
    STORE_ENTITY(Day)
public:
    STORE_ATTRIBUTE(QDateTime, date, setDate)
    STORE_TO_ONE(Diary, diary, setDiary)
    STORE_TO_MANY(Element, elements, Elements)
};
