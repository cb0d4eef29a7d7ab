#pragma once

#include "Element.h"

// An element whose contents are the items of one to-many relationship ("items" unless the
// kind names it otherwise): empty without items, emptied by deleting them. The kinds add their
// typed item accessors with STORE_TO_MANY; adding or removing an item on either side of the
// relationship updates the emptiness.
class ItemsElement : public Element {
public:
    static inline const QString defaultItemsKey = QStringLiteral("items");

    bool calculateIsEmpty() override;
    void deleteContents() override;

    // The name of the relationship that holds the items.
    virtual QString itemsKey() const { return defaultItemsKey; }
    QList<store::ManagedObject*> itemObjects() const { return toMany(itemsKey()); }
};
