#pragma once

#include "Predicate.h"

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

namespace store {

class Entity;
class ManagedObject;

struct SortDescriptor {
    QString keyPath;
    bool ascending = true;
};

// The order of two objects by the descriptors, first to last, as a fetch sorts them: nil comes
// before every value, values that cannot be ordered are equal. 0 when every descriptor finds
// them equal.
int compareBySortDescriptors(const KeyValueSource& a, const KeyValueSource& b, const QList<SortDescriptor>& sortDescriptors);

// What to fetch: objects of an entity (and, unless told otherwise, of its sub-entities) that
// match the predicate, in the given order, at most `fetchLimit` of them (0: no limit).
struct FetchRequest {
    const Entity* entity = nullptr;
    Predicate predicate;
    QList<SortDescriptor> sortDescriptors;
    qint64 fetchLimit = 0;
    bool includesSubentities = true;
    // Hints of the platform's fetch requests. Rows are read whole here, so they change nothing
    // about the result.
    bool includesPropertyValues = true;
    bool returnsObjectsAsFaults = true;
    // Paths of to-one relationships ("item.element.day") whose objects are read with the result,
    // thousands in one read, rather than one by one when each is first touched.
    QStringList relationshipKeyPathsForPrefetching;
};

// What changed in a context: sent with objects-did-change and did-save.
struct ChangeSet {
    QList<ManagedObject*> inserted;
    QList<ManagedObject*> updated;
    QList<ManagedObject*> deleted;
    QList<ManagedObject*> refreshed;   // values restored by a rollback
    QList<ManagedObject*> invalidated; // inserts dropped by a rollback, or deleted again before a save

    bool isEmpty() const
    {
        return inserted.isEmpty() && updated.isEmpty() && deleted.isEmpty() && refreshed.isEmpty() && invalidated.isEmpty();
    }
};

} // namespace store

Q_DECLARE_METATYPE(store::ChangeSet)
