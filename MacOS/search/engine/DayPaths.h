#pragma once

#include "platform/objectstore/ObjectID.h"

#include <QSet>
#include <QString>

namespace store {
class Context;
class EntityClass;
class Predicate;
} // namespace store

// The days a search finds, by identifier: the worker hands identifiers to the main thread, so
// an evaluation makes no day, element or item objects at all.
using DayIDs = QSet<store::ObjectID>;

// The objects that those of a class matching a predicate lead to along a path of to-one
// relationships ("item.element.day"; an empty path: the matching objects themselves), by
// identifier, read in the store in one go. Raises foundation::Exception when the store cannot
// answer.
namespace DayPaths {

QSet<store::ObjectID> idsAlongPath(store::Context& context, const store::EntityClass& entityClass, const store::Predicate& predicate,
                                   const QString& path = {});

} // namespace DayPaths
