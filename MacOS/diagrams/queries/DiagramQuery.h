#pragma once

#include "Core/model/Diary.h"
#include "platform/objectstore/AggregateRequest.h"
#include "platform/objectstore/Predicate.h"

#include <QDateTime>
#include <QList>
#include <QVariantList>

#include <optional>

class Diagram;

namespace store {
class EntityClass;
class ManagedObject;
} // namespace store

// How the diagrams' queries read the store: through the diagram's context, raising with the
// query's own message (its "%@" takes the store's error) when the store cannot answer, so that
// the diagram being built ends there. Main thread only.
class DiagramQuery {
public:
    explicit DiagramQuery(const Diagram& diagram);

    const Diagram& diagram() const { return m_diagram; }
    Diary* diary() const;

    // The objects of the entity that lie on the diary's days from one day to another, both
    // included: "<dayPath>.diary == diary AND <dayPath>.date >= from AND <dayPath>.date <= to",
    // where the path leads from the object to its day ("day", "element.day").
    store::Predicate onDaysOfRange(const QString& dayPath, const QDateTime& from, const QDateTime& to) const;
    // The same on the days of another diary.
    static store::Predicate onDaysOfDiary(Diary* diary, const QString& dayPath, const QDateTime& from, const QDateTime& to);

    // The objects the predicate finds, summed up in the store (see store::Context::aggregate).
    QList<QVariantList> aggregate(const store::EntityClass& entityClass, const store::Predicate& predicate,
                                  const QList<store::AggregateColumn>& columns, const QString& failure) const;
    QList<store::ManagedObject*> fetch(const store::EntityClass& entityClass, const store::Predicate& predicate, const QString& failure) const;
    // The same in the order of the descriptors, with the objects of the to-one paths read along.
    QList<store::ManagedObject*> fetch(const store::EntityClass& entityClass, const store::Predicate& predicate,
                                       const QList<store::SortDescriptor>& sortDescriptors, const QStringList& prefetchedPaths, const QString& failure) const;

    // The first and the last day that hold an object of the entity anywhere in the store; false,
    // leaving both dates untouched, when none does (true when neither date is asked for).
    bool entireDateRange(const store::EntityClass& entityClass, QDateTime* first, QDateTime* last, const QString& failure) const;

private:
    const Diagram& m_diagram;
};

// Grouped numbers of a result row as C++ values; nil counts as none.
namespace aggregatevalues {
std::optional<double> number(const QVariant& value);
qint64 count(const QVariant& value);
} // namespace aggregatevalues
