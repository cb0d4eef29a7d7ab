#pragma once

#include "NamedRecordElement.h"

class PersonsElementItem;

// The persons the user met or wrote to on the day.
class PersonsElement : public NamedRecordElement {
    STORE_ENTITY(PersonsElement)
public:
    STORE_TO_MANY(PersonsElementItem, items, Items)
    const store::EntityClass& recordClass() const override;
    const store::EntityClass& itemClass() const override;
    QString recordKey() const override { return QStringLiteral("person"); }
};
