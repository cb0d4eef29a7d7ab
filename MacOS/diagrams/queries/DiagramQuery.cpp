#include "DiagramQuery.h"

#include "Core/model/Diagram.h"
#include "Core/model/Diary.h"
#include "platform/objectstore/Context.h"

namespace {

store::FetchRequest requestFor(const Diagram& diagram, const store::EntityClass& entityClass, const store::Predicate& predicate)
{
    store::FetchRequest request;
    request.entity = entityClass.entityIn(diagram.managedObjectContext());
    request.predicate = predicate;
    return request;
}

} // namespace

DiagramQuery::DiagramQuery(const Diagram& diagram)
    : m_diagram(diagram)
{
}

Diary* DiagramQuery::diary() const
{
    return m_diagram.diary();
}

store::Predicate DiagramQuery::onDaysOfRange(const QString& dayPath, const QDateTime& from, const QDateTime& to) const
{
    return onDaysOfDiary(diary(), dayPath, from, to);
}

store::Predicate DiagramQuery::onDaysOfDiary(Diary* diary, const QString& dayPath, const QDateTime& from, const QDateTime& to)
{
    using store::ComparisonOperator;
    using store::Expression;
    const auto comparison = [&dayPath](const QString& key, const QVariant& value, ComparisonOperator op) {
        return store::Predicate::comparison(Expression::keyPath(dayPath + QLatin1Char('.') + key), Expression::constant(value), op);
    };
    return store::Predicate::conjunction({comparison(QStringLiteral("diary"), store::Predicate::objectArgument(diary), ComparisonOperator::EqualTo),
                                          comparison(QStringLiteral("date"), from, ComparisonOperator::GreaterThanOrEqualTo),
                                          comparison(QStringLiteral("date"), to, ComparisonOperator::LessThanOrEqualTo)});
}

QList<QVariantList> DiagramQuery::aggregate(const store::EntityClass& entityClass, const store::Predicate& predicate,
                                            const QList<store::AggregateColumn>& columns, const QString& failure) const
{
    store::AggregateRequest request;
    request.fetch = requestFor(m_diagram, entityClass, predicate);
    request.columns = columns;
    foundation::Error error;
    std::optional<QList<QVariantList>> rows = m_diagram.managedObjectContext()->aggregate(request, &error);
    if (!rows)
        m_diagram.throwError(failure, error);
    return *rows;
}

QList<store::ManagedObject*> DiagramQuery::fetch(const store::EntityClass& entityClass, const store::Predicate& predicate, const QString& failure) const
{
    return fetch(entityClass, predicate, {}, {}, failure);
}

QList<store::ManagedObject*> DiagramQuery::fetch(const store::EntityClass& entityClass, const store::Predicate& predicate,
                                                 const QList<store::SortDescriptor>& sortDescriptors, const QStringList& prefetchedPaths,
                                                 const QString& failure) const
{
    store::FetchRequest request = requestFor(m_diagram, entityClass, predicate);
    request.sortDescriptors = sortDescriptors;
    request.relationshipKeyPathsForPrefetching = prefetchedPaths;
    foundation::Error error;
    std::optional<QList<store::ManagedObject*>> objects = m_diagram.managedObjectContext()->execute(request, &error);
    if (!objects)
        m_diagram.throwError(failure, error);
    return *objects;
}

bool DiagramQuery::entireDateRange(const store::EntityClass& entityClass, QDateTime* first, QDateTime* last, const QString& failure) const
{
    if (!first && !last)
        return true;
    const QString dayDate = QStringLiteral("day.date");
    const QList<QVariantList> rows =
        aggregate(entityClass, {}, {store::AggregateColumn::minimum(dayDate), store::AggregateColumn::maximum(dayDate)}, failure);
    const QDateTime earliest = rows.value(0).value(0).toDateTime();
    const QDateTime latest = rows.value(0).value(1).toDateTime();
    if (!earliest.isValid() || !latest.isValid())
        return false;
    if (first)
        *first = earliest;
    if (last)
        *last = latest;
    return true;
}

namespace aggregatevalues {

std::optional<double> number(const QVariant& value)
{
    if (!store::predicates::isNumber(value))
        return std::nullopt;
    return value.toDouble();
}

qint64 count(const QVariant& value)
{
    return store::predicates::isNumber(value) ? value.toLongLong() : 0;
}

} // namespace aggregatevalues
