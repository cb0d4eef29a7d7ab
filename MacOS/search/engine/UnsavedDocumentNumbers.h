#pragma once

#include "platform/objectstore/ObjectHold.h"

#include <QHash>
#include <QList>
#include <QSet>

#include <optional>

namespace store {
class ManagedObject;
}

// The document numbers that indexing gave objects after a save of the store and that the
// store does not hold yet. They are written with the next save, whoever makes it (they go
// into the objects when it begins), so that a batch of a collector costs one commit instead of
// two; until then the engine reads them here. The objects are held until their numbers are
// stored. Numbers lost with the program are no loss: an object without a stored number is
// indexed again by the catch-up of the next opening.
class UnsavedDocumentNumbers {
public:
    // The object's number as the engine knows it: the unsaved one, otherwise the stored one.
    std::optional<qint64> numberOf(const store::ManagedObject& object) const;
    void set(store::ManagedObject& object, std::optional<qint64> number);
    // Forgets the object's unsaved number.
    void forget(store::ManagedObject& object);
    bool isEmpty() const { return m_numbers.isEmpty(); }
    // The objects whose unsaved numbers are among these.
    QList<store::ManagedObject*> objectsNumbered(const QSet<qint64>& numbers) const;

    // Gives each object its unsaved number as a change, to be written by the save that begins.
    void applyToObjects();
    // After a save: forgets the numbers the store holds now.
    void forgetStored();

private:
    struct Unsaved {
        std::optional<qint64> number;
        store::ObjectHold hold;
    };
    QHash<store::ManagedObject*, Unsaved> m_numbers;
};
