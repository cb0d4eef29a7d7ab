#pragma once

#include "platform/objectstore/FetchRequest.h"
#include "platform/objectstore/Predicate.h"

#include <QList>
#include <QObject>
#include <QVariant>

#include <functional>
#include <limits>

namespace appkit {

// Holds a list of objects (the content) and offers them filtered and sorted (the arranged
// objects), with a selection of arranged objects that follows them through every change.
// Objects are values: managed objects, QObjects, dictionaries or plain values, read through
// ObjectKeyValues and told apart by equality.
class ArrayController : public QObject {
    Q_OBJECT
public:
    // The index of no object.
    static constexpr qsizetype notFound = std::numeric_limits<qsizetype>::max();

    explicit ArrayController(QObject* parent = nullptr);
    ~ArrayController() override;

    const QVariantList& content() const { return m_content; }
    // Replaces the content and arranges it again.
    void setContent(const QVariantList& content);

    // Objects that fail the predicate are left out of the arrangement; no predicate keeps all.
    const store::Predicate& filterPredicate() const { return m_filterPredicate; }
    void setFilterPredicate(const store::Predicate& predicate);

    const QList<store::SortDescriptor>& sortDescriptors() const { return m_sortDescriptors; }
    void setSortDescriptors(const QList<store::SortDescriptor>& descriptors);

    const QVariantList& arrangedObjects() const { return m_arrangedObjects; }
    // Arranges the content again, for objects whose values changed.
    void rearrangeObjects();

    // Adding and removing change the content and then the arrangement. An added object is
    // selected when selectsInsertedObjects is on.
    void addObject(const QVariant& object);
    void insertObject(const QVariant& object, qsizetype arrangedIndex);
    void removeObject(const QVariant& object);
    void removeObjectAtArrangedIndex(qsizetype index);

    // Indexes into the arranged objects, ascending.
    const QList<qsizetype>& selectionIndexes() const { return m_selectionIndexes; }
    // Indexes outside the arrangement are dropped; false when the selection stayed as it was.
    bool setSelectionIndexes(const QList<qsizetype>& indexes);
    // The first selected index, notFound when none.
    qsizetype selectionIndex() const;
    // notFound clears the selection.
    bool setSelectionIndex(qsizetype index);
    QVariantList selectedObjects() const;
    bool setSelectedObjects(const QVariantList& objects);

    // After a rearrangement the objects selected before stay selected where they remain. On.
    bool preservesSelection() const { return m_preservesSelection; }
    void setPreservesSelection(bool preserves) { m_preservesSelection = preserves; }
    // An arrangement that has objects never keeps an empty selection: the first is selected. On.
    bool avoidsEmptySelection() const { return m_avoidsEmptySelection; }
    void setAvoidsEmptySelection(bool avoids) { m_avoidsEmptySelection = avoids; }
    // Added objects become the selection. On.
    bool selectsInsertedObjects() const { return m_selectsInsertedObjects; }
    void setSelectsInsertedObjects(bool selects) { m_selectsInsertedObjects = selects; }

Q_SIGNALS:
    void arrangedObjectsChanged();
    void selectionChanged();

protected:
    // The objects filtered and sorted; subclasses that keep their own order override it.
    virtual QVariantList arrangeObjects(const QVariantList& objects) const;

    // Changes the content without arranging all of it again: the objects that `leaves` picks go,
    // and the joining ones are added at the end of the content, each placed where a full
    // arrangement would put it. The result is that of setContent with the new content, at the
    // cost of the changed objects and one pass, so large lists can follow many small changes.
    // Only for subclasses whose arrangement is the filter and the sort descriptors alone.
    void updateContent(const std::function<bool(const QVariant& object)>& leaves, const QVariantList& joining);

private:
    void arrangeKeepingSelection(const QVariantList& objectsToSelect);
    void adoptArrangement(QVariantList arranged, const QVariantList& objectsToSelect);
    QVariantList mergedIntoArrangement(QVariantList arranged, const QVariantList& joining) const;
    bool applySelection(const QList<qsizetype>& indexes);
    // In range, ascending, once each; the first object when empty selections are avoided.
    QList<qsizetype> normalizedSelection(QList<qsizetype> indexes) const;
    QList<qsizetype> indexesOf(const QVariantList& objects) const;

    QVariantList m_content;
    QVariantList m_arrangedObjects;
    store::Predicate m_filterPredicate;
    QList<store::SortDescriptor> m_sortDescriptors;
    QList<qsizetype> m_selectionIndexes;
    bool m_preservesSelection = true;
    bool m_avoidsEmptySelection = true;
    bool m_selectsInsertedObjects = true;
};

} // namespace appkit
