#include "ElementItemsArrayController.h"

#include "Core/model/Element.h"
#include "platform/objectstore/Context.h"

#include <QScopeGuard>

#include <algorithm>
#include <utility>

ElementItemsArrayController::ElementItemsArrayController(QObject* parent)
    : appkit::ArrayController(parent)
{
    // A table on the page starts without a selection; the keyboard selects its first row.
    setAvoidsEmptySelection(false);
    setSelectsInsertedObjects(false);
    m_updateTimer.setSingleShot(true);
    connect(&m_updateTimer, &QTimer::timeout, this, &ElementItemsArrayController::applyPendingChanges);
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
    m_itemsObservation = element->observe(itemsKey, [this](const store::Change& change) { membersChanged(change); });
    if (store::Context* context = element->managedObjectContext())
        m_contextConnection = connect(context, &store::Context::objectsDidChange, this, &ElementItemsArrayController::storeChanged);
    reloadContent(currentItems());
}

void ElementItemsArrayController::unbindContent()
{
    m_itemsObservation.cancel();
    disconnect(m_contextConnection);
    forgetPendingChanges();
    const bool hadContent = !content().isEmpty();
    m_element = nullptr;
    m_items.clear();
    m_transformation = {};
    if (hadContent)
        setContent({});
}

bool ElementItemsArrayController::isShownItem(const store::ManagedObject* item) const
{
    return item && !item->isDeleted() && item->isValid();
}

QList<store::ManagedObject*> ElementItemsArrayController::currentItems() const
{
    QList<store::ManagedObject*> items;
    if (!m_element || m_element->isDeleted() || !m_element->isValid())
        return items;
    for (store::ManagedObject* item : m_element->toMany(m_itemsKey)) {
        if (isShownItem(item))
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

// Members that came or went are announced one by one, as the relationship changes.
void ElementItemsArrayController::membersChanged(const store::Change& change)
{
    if (change.isPrior)
        return;
    switch (change.kind) {
    case store::ChangeKind::Insertion:
        for (store::ManagedObject* item : change.objects) {
            m_left.remove(item);
            m_joined.insert(item);
        }
        break;
    case store::ChangeKind::Removal:
        for (store::ManagedObject* item : change.objects) {
            m_joined.remove(item);
            m_left.insert(item);
        }
        break;
    case store::ChangeKind::Setting:
    case store::ChangeKind::Replacement:
        m_reloadNeeded = true;
        break;
    }
    scheduleUpdate();
}

// Changed values, deletions whose rules ran and rolled back values reach the content here. An
// item is often linked to the element before its values are set, so new items count as
// changed too.
void ElementItemsArrayController::storeChanged(const store::ChangeSet& changes)
{
    if (!m_element)
        return;
    if (!changes.refreshed.isEmpty() || !changes.invalidated.isEmpty()) {
        // A rollback may have undone the relationship itself.
        m_reloadNeeded = true;
        scheduleUpdate();
        return;
    }
    bool concerned = false;
    for (const QList<store::ManagedObject*>* changed : {&changes.inserted, &changes.updated}) {
        for (store::ManagedObject* object : *changed) {
            if (m_items.contains(object) && !m_joined.contains(object)) {
                m_changed.insert(object);
                concerned = true;
            }
        }
    }
    for (store::ManagedObject* object : changes.deleted) {
        if (m_items.contains(object)) {
            m_left.insert(object);
            concerned = true;
        }
    }
    if (concerned)
        scheduleUpdate();
}

void ElementItemsArrayController::scheduleUpdate()
{
    if (!m_defersChanges) {
        applyPendingChanges();
        return;
    }
    if (m_updateTimer.isActive())
        return;
    // The first change shows on the next turn; while changes keep coming, they are shown
    // together once per interval, which grows when an update costs more than a tenth of it, so
    // that a long list takes a small share of the main thread.
    const qint64 interval = std::max<qint64>(updateInterval.count(), 10 * m_lastUpdateCostMs);
    const bool recentlyUpdated = m_sinceUpdate.isValid() && m_sinceUpdate.elapsed() < interval;
    m_updateTimer.start(recentlyUpdated ? std::chrono::milliseconds(interval - m_sinceUpdate.elapsed()) : std::chrono::milliseconds(0));
}

void ElementItemsArrayController::forgetPendingChanges()
{
    m_updateTimer.stop();
    m_joined.clear();
    m_left.clear();
    m_changed.clear();
    m_reloadNeeded = false;
}

void ElementItemsArrayController::applyPendingChanges()
{
    if (!m_element) {
        forgetPendingChanges();
        return;
    }
    const store::ObjectSet joined = std::exchange(m_joined, {});
    const QSet<store::ManagedObject*> left = std::exchange(m_left, {});
    const QSet<store::ManagedObject*> changed = std::exchange(m_changed, {});
    const bool reload = std::exchange(m_reloadNeeded, false);
    m_updateTimer.stop();
    m_sinceUpdate.start();
    const auto noteCost = qScopeGuard([this] { m_lastUpdateCostMs = m_sinceUpdate.elapsed(); });

    // Without a sort, a changed row that joined again would move to the end.
    if (reload || m_transformation || (!changed.isEmpty() && sortDescriptors().isEmpty())) {
        reloadContent(currentItems());
        return;
    }
    // Rows that went or changed leave; rows that came or changed join again where they belong.
    QSet<const store::ManagedObject*> leaving;
    QVariantList joining;
    for (store::ManagedObject* item : left) {
        if (m_items.contains(item))
            leaving.insert(item);
    }
    for (store::ManagedObject* item : changed) {
        if (!m_items.contains(item) || leaving.contains(item))
            continue;
        leaving.insert(item);
        if (isShownItem(item))
            joining.append(QVariant::fromValue(item));
    }
    for (store::ManagedObject* item : joined.list()) {
        if (!m_items.contains(item) && isShownItem(item))
            joining.append(QVariant::fromValue(item));
        else if (m_items.contains(item) && !isShownItem(item))
            leaving.insert(item);
    }
    if (leaving.isEmpty() && joining.isEmpty())
        return;
    for (const store::ManagedObject* item : std::as_const(leaving))
        m_items.remove(item);
    for (const QVariant& row : std::as_const(joining))
        m_items.insert(row.value<store::ManagedObject*>());
    updateContent([&leaving](const QVariant& row) { return leaving.contains(row.value<store::ManagedObject*>()); }, joining);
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
