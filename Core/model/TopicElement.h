#pragma once

#include "NamedRecordElement.h"

class TopicElementItem;

// The topics of the day.
class TopicElement : public NamedRecordElement {
    STORE_ENTITY(TopicElement)
public:
    STORE_TO_MANY(TopicElementItem, items, Items)
    const store::EntityClass& recordClass() const override;
    const store::EntityClass& itemClass() const override;
    QString recordKey() const override { return QStringLiteral("topic"); }
};
