#include "DiagramPlaceDays.h"

#include "Core/model/Place.h"
#include "Core/model/PlaceElementItem.h"

using store::AggregateColumn;

bool DiagramPlaceDays::entirePlacesDateRange(QDateTime* first, QDateTime* last) const
{
    const QString dayDate = QStringLiteral("element.day.date");
    const QList<QVariantList> rows = aggregate(PlaceElementItem::staticEntityClass(), {},
                                               {AggregateColumn::minimum(dayDate), AggregateColumn::maximum(dayDate)},
                                               QStringLiteral("'calculatePlacesDateRange' error fetching first item: %@"));
    const QDateTime earliest = rows.value(0).value(0).toDateTime();
    const QDateTime latest = rows.value(0).value(1).toDateTime();
    if (!earliest.isValid() || !latest.isValid())
        return false;
    *first = earliest;
    *last = latest;
    return true;
}

QList<QDateTime> DiagramPlaceDays::datesWithPlaceNamed(const QString& name, const QDateTime& from, const QDateTime& to) const
{
    const QString failure = QStringLiteral("'datesWithPlaceNamed:inPeriodFromDate:toDate' error fetching places: %@");
    const QList<store::ManagedObject*> places =
        fetch(Place::staticEntityClass(), store::Predicate::withFormat(QStringLiteral("diary == %@ AND name == %@"), diary(), name), failure);
    if (places.isEmpty())
        return {};
    const store::Predicate ofPlace = store::Predicate::conjunction(
        {store::Predicate::withFormat(QStringLiteral("place == %@"), places.first()),
         store::Predicate::withFormat(QStringLiteral("element.day.date >= %@ AND element.day.date <= %@"), from, to)});
    const QList<QVariantList> rows = aggregate(PlaceElementItem::staticEntityClass(), ofPlace,
                                               {AggregateColumn::groupBy(QString()), AggregateColumn::groupBy(QStringLiteral("element.day.date"))}, failure);
    QList<QDateTime> dates;
    dates.reserve(rows.size());
    for (const QVariantList& row : rows)
        dates.append(row.value(1).toDateTime());
    return dates;
}
