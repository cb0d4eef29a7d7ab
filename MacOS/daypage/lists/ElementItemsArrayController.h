#pragma once

#include "platform/appkit/ArrayController.h"
#include "platform/objectstore/FetchRequest.h"
#include "platform/objectstore/Observation.h"

#include <QMetaObject>
#include <QSet>
#include <QString>

#include <functional>

class Element;

namespace store {
class ManagedObject;
}

// An array controller whose content is the items of one element, kept in step with the store:
// items that come (from a collector, an import, an undo) or go show at once, and a changed
// item is filtered and sorted again. A transformation may turn the items into other rows.
class ElementItemsArrayController : public appkit::ArrayController {
    Q_OBJECT
public:
    using Transformation = std::function<QVariantList(const QList<store::ManagedObject*>& items)>;

    explicit ElementItemsArrayController(QObject* parent = nullptr);
    ~ElementItemsArrayController() override;

    // The content follows the element's to-many relationship of that name; with a
    // transformation, the rows it makes of the items.
    void bindContent(Element* element, const QString& itemsKey, Transformation transformation = {});
    // Stops following and empties the content.
    void unbindContent();
    bool isBound() const { return m_element != nullptr; }

    // The arranged objects as managed objects (rows that are no managed objects are left out).
    QList<store::ManagedObject*> arrangedItems() const;
    QList<store::ManagedObject*> selectedItems() const;

private:
    void storeChanged(const store::ChangeSet& changes);
    QList<store::ManagedObject*> currentItems() const;
    void reloadContent(const QList<store::ManagedObject*>& items);

    Element* m_element = nullptr;
    QString m_itemsKey;
    Transformation m_transformation;
    QSet<const store::ManagedObject*> m_items;
    store::Observation m_itemsObservation;
    QMetaObject::Connection m_contextConnection;
};
