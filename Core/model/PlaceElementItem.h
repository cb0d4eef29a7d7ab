#pragma once

#include "DiaryObject.h"

class Place;
class PlaceElement;

// One place on a day.
class PlaceElementItem : public DiaryObject {
    STORE_ENTITY(PlaceElementItem)
public:
    STORE_ATTRIBUTE(std::optional<qint64>, index, setIndex)
    STORE_TO_ONE(Place, place, setPlace)
    STORE_ATTRIBUTE(qint64, importState, setImportState)
    STORE_TO_ONE(PlaceElement, element, setElement)
};
