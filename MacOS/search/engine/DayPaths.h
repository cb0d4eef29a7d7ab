#pragma once

#include <QList>
#include <QSet>
#include <QString>

class Day;

namespace store {
class Context;
class ManagedObject;
} // namespace store

// The days that objects lead to along a path of to-one relationships ("item.element.day").
// Each step loads the objects it passes through with one fetch per few thousand, rather than
// one read per object, and the days themselves are not read at all.
namespace DayPaths {

QSet<Day*> daysAlongPath(store::Context& context, const QList<store::ManagedObject*>& objects, const QString& path);

} // namespace DayPaths
