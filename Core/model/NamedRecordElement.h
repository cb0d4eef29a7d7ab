#pragma once

#include "ItemsElement.h"

#include <QStringList>

#include <optional>

class Diary;
class NamedRecord;

// The base of the elements that tag a day with shared names (topics, places, persons): each
// item points to one record of the diary, at most one item per record. Changing a name on one
// day changes only that day's items; the record stays for the other days that carry it.
class NamedRecordElement : public ItemsElement {
public:
    // The item that puts the name on this day, made (with the diary's record when that is
    // missing too) when missing: at the index when one is given, otherwise after the last item.
    store::ManagedObject* addRecordNamed(const QString& name, std::optional<qint64> index = std::nullopt);
    // Takes the name off this day; false when the day does not carry it.
    bool removeRecordNamed(const QString& name);
    // Puts another name in the place of one on this day only.
    bool renameRecord(const QString& name, const QString& newName);
    // The names of the day in the order of the items' positions.
    QStringList recordNames() const;

    // The item of the record in this element; null when there is none.
    store::ManagedObject* itemForRecord(NamedRecord* record);
    // Unlinks the item from its record and this element and deletes it; the record stays.
    void deleteItem(store::ManagedObject* item);

    // The record kind, its item kind and the item's key of the record.
    virtual const store::EntityClass& recordClass() const = 0;
    virtual const store::EntityClass& itemClass() const = 0;
    virtual QString recordKey() const = 0;

    Diary* diary() const;

private:
    QList<store::ManagedObject*> sortedItemObjects() const;
    store::ManagedObject* makeItem(NamedRecord* record, qint64 index);
    // The item of the diary's record of that name in this element; null when there is none.
    store::ManagedObject* itemNamed(const QString& name);
};
