#include "ElementItemsArrayController.h"

#include "Core/model/Element.h"
#include "platform/objectstore/Context.h"

ElementItemsArrayController::ElementItemsArrayController(QObject* parent)
    : appkit::ArrayController(parent)
{
    // A table on the page starts without a selection; the keyboard selects its first row.
    setAvoidsEmptySelection(false);
    setSelectsInsertedObjects(false);
}

ElementItemsArrayController::~ElementItemsArrayController() = default;

void ElementItemsArrayController::bindContent(Element* element, const QString& itemsKey, Transformation transformation)
{
    unbindContent();
    if (!element)
        return;
    m_element = element;
    m_itemsKey = itemsKey;
    m_transformation = std::move(transformation);
    m_itemsObservation = element->observe(itemsKey, [this](const store::Change& change) {
        if (!change.isPrior)
            reloadContent(currentItems());
    });
    if (store::Context* context = element->managedObjectContext())
        m_contextConnection = connect(context, &store::Context::objectsDidChange, this, &ElementItemsArrayController::storeChanged);
    reloadContent(currentItems());
}

void ElementItemsArrayController::unbindContent()
{
    m_itemsObservation.cancel();
    disconnect(m_contextConnection);
    const bool hadContent = !content().isEmpty();
    m_element = nullptr;
    m_items.clear();
    m_transformation = {};
    if (hadContent)
        setContent({});
}

QList<store::ManagedObject*> ElementItemsArrayController::currentItems() const
{
    QList<store::ManagedObject*> items;
    if (!m_element || m_element->isDeleted() || !m_element->isValid())
        return items;
    for (store::ManagedObject* item : m_element->toMany(m_itemsKey)) {
        if (item && !item->isDeleted() && item->isValid())
            items.append(item);
    }
    return items;
}

void ElementItemsArrayController::reloadContent(const QList<store::ManagedObject*>& items)
{
    m_items = QSet<const store::ManagedObject*>(items.cbegin(), items.cend());
    QVariantList rows;
    if (m_transformation) {
        rows = m_transformation(items);
    } else {
        rows.reserve(items.size());
        for (store::ManagedObject* item : items)
            rows.append(QVariant::fromValue(item));
    }
    setContent(rows);
}

// Items that came or went through the other side of the relationship, deletions whose rules
// ran, changed values and rolled back values all reach the content here. An item is often
// linked to the element before its values are set, so new items are arranged again too.
void ElementItemsArrayController::storeChanged(const store::ChangeSet& changes)
{
    if (!m_element)
        return;
    const QList<store::ManagedObject*> items = currentItems();
    if (items.size() != m_items.size() || std::any_of(items.cbegin(), items.cend(), [this](const store::ManagedObject* item) { return !m_items.contains(item); })) {
        reloadContent(items);
        return;
    }
    for (const QList<store::ManagedObject*>* changed : {&changes.inserted, &changes.updated, &changes.refreshed}) {
        for (const store::ManagedObject* object : *changed) {
            if (m_items.contains(object)) {
                if (m_transformation)
                    reloadContent(items);
                else
                    rearrangeObjects();
                return;
            }
        }
    }
}

QList<store::ManagedObject*> ElementItemsArrayController::arrangedItems() const
{
    QList<store::ManagedObject*> items;
    for (const QVariant& object : arrangedObjects()) {
        if (auto* item = object.value<store::ManagedObject*>())
            items.append(item);
    }
    return items;
}

QList<store::ManagedObject*> ElementItemsArrayController::selectedItems() const
{
    QList<store::ManagedObject*> items;
    for (const QVariant& object : selectedObjects()) {
        if (auto* item = object.value<store::ManagedObject*>())
            items.append(item);
    }
    return items;
}
