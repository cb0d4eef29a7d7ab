#include "DayPaths.h"
#include "FetchParts.h"

#include "Core/model/Day.h"
#include "Core/store/ContextAdditions.h"
#include "platform/objectstore/Context.h"

#include <QHash>

namespace DayPaths {

namespace {

// Reads every object that is still a fault, a few thousand of one class at a time.
void load(store::Context& context, const QList<store::ManagedObject*>& objects)
{
    QHash<const store::EntityClass*, QList<store::ManagedObject*>> faults;
    for (store::ManagedObject* object : objects) {
        if (object->isFault())
            faults[&object->entityClass()].append(object);
    }
    for (auto group = faults.cbegin(); group != faults.cend(); ++group) {
        for (qsizetype first = 0; first < group.value().size(); first += valuesPerFetch) {
            ContextAdditions::fetchObjectsIdsOnly(context, *group.key(),
                                                  store::Predicate::withFormat(QStringLiteral("SELF IN %@"), group.value().mid(first, valuesPerFetch)),
                                                  true);
        }
    }
}

} // namespace

QSet<Day*> daysAlongPath(store::Context& context, const QList<store::ManagedObject*>& objects, const QString& path)
{
    QList<store::ManagedObject*> current = objects;
    const QStringList steps = path.split(QLatin1Char('.'));
    for (qsizetype step = 0; step < steps.size(); ++step) {
        if (step > 0)
            load(context, current);
        QList<store::ManagedObject*> next;
        QSet<store::ManagedObject*> seen;
        for (store::ManagedObject* object : std::as_const(current)) {
            store::ManagedObject* target = object->toOne(steps.at(step));
            if (target && !seen.contains(target)) {
                seen.insert(target);
                next.append(target);
            }
        }
        current = std::move(next);
    }
    QSet<Day*> days;
    for (store::ManagedObject* object : std::as_const(current)) {
        if (auto* day = dynamic_cast<Day*>(object))
            days.insert(day);
    }
    return days;
}

} // namespace DayPaths
