#pragma once

#include "platform/objectstore/Context.h"

#include <QList>
#include <QUrl>

#include <limits>

// The shared helpers through which the diary is fetched and saved, so that failures are
// reported in one way: fetches raise on a store error, saves log and answer false.
namespace ContextAdditions {

// The limit that means "no limit".
inline constexpr qint64 noLimit = std::numeric_limits<qint64>::max();

// The one fetch. With `idsOnly` false, objects of exactly the class's entity (no sub-entities).
// Raises foundation::Exception ("fetch error: ...") when the store cannot answer.
QList<store::ManagedObject*> fetchObjects(store::Context& context, const store::EntityClass& entityClass, const store::Predicate& predicate,
                                          bool idsOnly, qint64 limit);
QList<store::ManagedObject*> fetchObjectsIdsOnly(store::Context& context, const store::EntityClass& entityClass, const store::Predicate& predicate,
                                                 bool idsOnly);
QList<store::ManagedObject*> fetchObjectsLimit(store::Context& context, const store::EntityClass& entityClass, const store::Predicate& predicate,
                                               qint64 limit);
QList<store::ManagedObject*> fetchObjects(store::Context& context, const store::EntityClass& entityClass, const store::Predicate& predicate);
// The first object of the unlimited fetch, or null.
store::ManagedObject* fetchObject(store::Context& context, const store::EntityClass& entityClass, const store::Predicate& predicate,
                                  bool idsOnly = false);

template <class T>
QList<T*> fetchObjectsOf(store::Context& context, const store::Predicate& predicate, qint64 limit = noLimit)
{
    QList<T*> result;
    for (store::ManagedObject* object : fetchObjects(context, T::staticEntityClass(), predicate, false, limit))
        result.append(static_cast<T*>(object));
    return result;
}

template <class T>
T* fetchObjectOf(store::Context& context, const store::Predicate& predicate)
{
    return static_cast<T*>(fetchObject(context, T::staticEntityClass(), predicate));
}

// The object an address names, or null.
store::ManagedObject* objectWithURI(store::Context& context, const QUrl& uri);
// The object an identifier names, or null when its row no longer exists.
store::ManagedObject* objectWithObjectID(store::Context& context, const store::ObjectID& id);

// Saves after the editors committed; logs every failure and answers false, keeping the changes.
bool save(store::Context& context);
// The same, and the failure for the caller.
bool save(store::Context& context, foundation::Error* error);
// The same, but a failed save drops the changes.
bool saveAndRollbackOnError(store::Context& context);

} // namespace ContextAdditions

// The same helpers on an object, for its own context, and its address.
namespace ManagedObjectAdditions {

QList<store::ManagedObject*> fetchObjects(const store::ManagedObject& object, const store::EntityClass& entityClass, const store::Predicate& predicate);
QList<store::ManagedObject*> fetchObjectsLimit(const store::ManagedObject& object, const store::EntityClass& entityClass,
                                               const store::Predicate& predicate, qint64 limit);
store::ManagedObject* fetchObject(const store::ManagedObject& object, const store::EntityClass& entityClass, const store::Predicate& predicate);
// The object's address once it has a permanent identifier; empty when it cannot get one.
QUrl objectUrl(store::ManagedObject& object);

} // namespace ManagedObjectAdditions
