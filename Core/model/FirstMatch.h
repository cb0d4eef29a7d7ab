#pragma once

#include "platform/objectstore/Predicate.h"

class LoggingAdditions;

namespace store {
class Context;
class EntityClass;
class ManagedObject;
} // namespace store

// The first object of an entity that matches a predicate, or null. When the store cannot
// answer, the asker raises the failure text (a format that may show the store's error).
store::ManagedObject* firstMatch(store::Context& context, const store::EntityClass& entityClass, const store::Predicate& predicate,
                                 const LoggingAdditions& asker, const QString& failureFormat);

template <class T>
T* firstMatchOf(store::Context& context, const store::Predicate& predicate, const LoggingAdditions& asker, const QString& failureFormat)
{
    return static_cast<T*>(firstMatch(context, T::staticEntityClass(), predicate, asker, failureFormat));
}
