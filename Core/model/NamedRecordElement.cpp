#include "NamedRecordElement.h"

#include "Day.h"
#include "Diary.h"
#include "NamedRecord.h"

#include "Core/store/ContextAdditions.h"

#include "platform/objectstore/Context.h"

#include <algorithm>
#include <limits>

namespace {

const QString indexKey = QStringLiteral("index");

qint64 indexOf(const store::ManagedObject* item)
{
    const QVariant index = item->value(indexKey);
    return index.isValid() ? index.toLongLong() : std::numeric_limits<qint64>::min();
}

} // namespace

Diary* NamedRecordElement::diary() const
{
    Day* owner = day();
    return owner ? owner->diary() : nullptr;
}

store::ManagedObject* NamedRecordElement::itemForRecord(NamedRecord* record)
{
    return ManagedObjectAdditions::fetchObject(
        *this, itemClass(), store::Predicate::withFormat(QStringLiteral("%K=%@ AND element=%@"), recordKey(), record, this));
}

QList<store::ManagedObject*> NamedRecordElement::sortedItemObjects() const
{
    QList<store::ManagedObject*> items = itemObjects();
    std::stable_sort(items.begin(), items.end(), [](const store::ManagedObject* a, const store::ManagedObject* b) { return indexOf(a) < indexOf(b); });
    return items;
}

store::ManagedObject* NamedRecordElement::makeItem(NamedRecord* record, qint64 index)
{
    store::ManagedObject* item = managedObjectContext()->insertNewObject(itemClass().name());
    item->setValue(indexKey, index);
    item->setToOne(recordKey(), record);
    item->setToOne(QStringLiteral("element"), this);
    return item;
}

store::ManagedObject* NamedRecordElement::addRecordNamed(const QString& name, std::optional<qint64> index)
{
    Diary* owner = diary();
    if (!owner) {
        error(QStringLiteral("unable to add '%@' to an element without a day in a diary"), name);
        return nullptr;
    }
    NamedRecord* record = NamedRecord::recordNamedMakingIt(recordClass(), owner, name);
    if (store::ManagedObject* known = itemForRecord(record))
        return known;
    if (index)
        return makeItem(record, *index);
    const QList<store::ManagedObject*> items = sortedItemObjects();
    return makeItem(record, items.isEmpty() ? 0 : std::max<qint64>(indexOf(items.last()) + 1, 0));
}

store::ManagedObject* NamedRecordElement::itemNamed(const QString& name)
{
    Diary* owner = diary();
    NamedRecord* record = owner ? NamedRecord::recordNamed(recordClass(), owner, name) : nullptr;
    return record ? itemForRecord(record) : nullptr;
}

bool NamedRecordElement::removeRecordNamed(const QString& name)
{
    store::ManagedObject* item = itemNamed(name);
    if (!item)
        return false;
    deleteItem(item);
    return true;
}

void NamedRecordElement::deleteItem(store::ManagedObject* item)
{
    // Unlinked at once, so that the record no longer counts the item before it is processed.
    item->setToOne(recordKey(), nullptr);
    item->setToOne(QStringLiteral("element"), nullptr);
    managedObjectContext()->deleteObject(item);
}

bool NamedRecordElement::renameRecord(const QString& name, const QString& newName)
{
    store::ManagedObject* item = itemNamed(name);
    if (!item)
        return false;
    if (name == newName)
        return true;
    const qint64 index = indexOf(item);
    deleteItem(item);
    NamedRecord* renamed = NamedRecord::recordNamedMakingIt(recordClass(), diary(), newName);
    if (!itemForRecord(renamed))
        makeItem(renamed, index == std::numeric_limits<qint64>::min() ? 0 : index);
    return true;
}

QStringList NamedRecordElement::recordNames() const
{
    QStringList names;
    for (const store::ManagedObject* item : sortedItemObjects()) {
        if (const store::ManagedObject* record = item->toOne(recordKey()))
            names.append(record->value(QStringLiteral("name")).toString());
    }
    return names;
}
