#pragma once

#include "platform/foundation/Error.h"
#include "platform/objectstore/Predicate.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <optional>

namespace store {
class Context;
class EntityClass;
class ManagedObject;
} // namespace store

// How the importers find the local object an item node stands for: one fetch of at most one
// object, which also sees what this import inserted and did not save yet. The predicates are
// made directly rather than parsed, once per node.
namespace ContentLookup {

// "key = value"; a managed object is compared as itself, an invalid value as nil.
store::Predicate equalTo(const QString& key, const QVariant& value);
store::Predicate equalTo(const QString& key, const store::ManagedObject* object);
// The time within one second either way, both ends included; nil for an invalid time.
store::Predicate withinASecond(const QString& key, const QDateTime& time);

// The first match, null when there is none; nothing, with the store's error, when the store
// cannot answer.
std::optional<store::ManagedObject*> first(store::Context* context, const store::EntityClass& entityClass, const store::Predicate& predicate,
                                           foundation::Error* failure);

template <class T>
std::optional<T*> first(store::Context* context, const store::Predicate& predicate, foundation::Error* failure)
{
    const std::optional<store::ManagedObject*> found = first(context, T::staticEntityClass(), predicate, failure);
    if (!found)
        return std::nullopt;
    return static_cast<T*>(*found);
}

} // namespace ContentLookup
