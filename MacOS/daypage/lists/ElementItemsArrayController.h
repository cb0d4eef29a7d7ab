#pragma once

#include "platform/appkit/ArrayController.h"
#include "platform/objectstore/FetchRequest.h"
#include "platform/objectstore/ObjectSet.h"
#include "platform/objectstore/Observation.h"

#include <QElapsedTimer>
#include <QMetaObject>
#include <QSet>
#include <QString>
#include <QTimer>

#include <chrono>
#include <functional>

class Element;

namespace store {
class ManagedObject;
}

// An array controller whose content is the items of one element, kept in step with the store:
// items that come (from a collector, an import, an undo) or go show soon after, and a changed
// item is filtered and sorted again. A transformation may turn the items into other rows.
//
// Changes are gathered and applied together on a later turn of the event loop, at most once
// per update interval (longer for lists whose updates cost more), and items that only came, went or changed are placed without arranging
// the whole list again: a collector that stores thousands of items in small transactions costs
// the list a few updates, not a sort per item.
class ElementItemsArrayController : public appkit::ArrayController {
    Q_OBJECT
public:
    using Transformation = std::function<QVariantList(const QList<store::ManagedObject*>& items)>;

    static constexpr std::chrono::milliseconds updateInterval{100};

    explicit ElementItemsArrayController(QObject* parent = nullptr);
    ~ElementItemsArrayController() override;

    // The content follows the element's to-many relationship of that name; with a
    // transformation, the rows it makes of the items.
    void bindContent(Element* element, const QString& itemsKey, Transformation transformation = {});
    // Stops following and empties the content.
    void unbindContent();
    bool isBound() const { return m_element != nullptr; }

    // Whether changes wait for a later turn (on: for lists that may grow long) or show at
    // once (off: for short lists the user edits in place, which must follow each keystroke).
    void setDefersChanges(bool defers) { m_defersChanges = defers; }
    bool defersChanges() const { return m_defersChanges; }

    // Whether changes of the store wait to be shown; applyPendingChanges shows them now.
    bool hasPendingChanges() const { return m_updateTimer.isActive(); }
    void applyPendingChanges();

    // The arranged objects as managed objects (rows that are no managed objects are left out).
    QList<store::ManagedObject*> arrangedItems() const;
    QList<store::ManagedObject*> selectedItems() const;

private:
    void membersChanged(const store::Change& change);
    void storeChanged(const store::ChangeSet& changes);
    void scheduleUpdate();
    void forgetPendingChanges();
    bool isShownItem(const store::ManagedObject* item) const;
    QList<store::ManagedObject*> currentItems() const;
    void reloadContent(const QList<store::ManagedObject*>& items);

    Element* m_element = nullptr;
    QString m_itemsKey;
    Transformation m_transformation;
    // The items the content was last made of.
    QSet<const store::ManagedObject*> m_items;
    store::Observation m_itemsObservation;
    QMetaObject::Connection m_contextConnection;

    // What happened since the content was last made; items that came in the order they came.
    store::ObjectSet m_joined;
    QSet<store::ManagedObject*> m_left;
    QSet<store::ManagedObject*> m_changed;
    bool m_reloadNeeded = false;
    bool m_defersChanges = true;
    QTimer m_updateTimer;
    QElapsedTimer m_sinceUpdate;
    qint64 m_lastUpdateCostMs = 0;
};
