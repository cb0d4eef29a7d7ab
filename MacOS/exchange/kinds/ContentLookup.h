#pragma once

#include "platform/foundation/Error.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace store {
class Context;
class EntityClass;
class ManagedObject;
} // namespace store

// How the importers find the local object an item node stands for. Items are looked up among
// the items of the day's element, read once per element; diary-wide objects (records, domains,
// applications) with one fetch per element for all the names its nodes carry. Both see what
// this import inserted and did not save yet.
namespace ContentLookup {

// The diary's objects of the entity whose `key` is one of the names (exactly), by name, the
// first of each; nothing, with the store's error, when the store cannot answer.
std::optional<QHash<QString, store::ManagedObject*>> byName(store::Context* context, const store::EntityClass& entityClass, const store::ManagedObject* diary,
                                                            const QString& key, const QStringList& names, foundation::Error* failure);

// Whether a local time is the archived one, which lost its fraction of a second: within a
// second either way, both ends included; two missing times are the same.
bool isWithinASecond(const QDateTime& local, const QDateTime& archived);

// The items of one element by a key of theirs, the first of each key, and those the import
// adds to the element as it goes.
template <class Item, class Key = QString>
class ItemsByKey {
public:
    template <class KeyOf>
    ItemsByKey(const QList<Item*>& items, KeyOf keyOf)
    {
        m_items.reserve(items.size());
        for (Item* item : items)
            add(keyOf(item), item);
    }
    Item* find(const Key& key) const { return m_items.value(key); }
    void add(const Key& key, Item* item)
    {
        if (!m_items.contains(key))
            m_items.insert(key, item);
    }

private:
    QHash<Key, Item*> m_items;
};

} // namespace ContentLookup
