#pragma once

#include "NamedRecordElement.h"

class PlaceElementItem;

// The places where the user was on the day.
class PlaceElement : public NamedRecordElement {
    STORE_ENTITY(PlaceElement)
public:
    STORE_TO_MANY(PlaceElementItem, items, Items)
    const store::EntityClass& recordClass() const override;
    const store::EntityClass& itemClass() const override;
    QString recordKey() const override { return QStringLiteral("place"); }
};
