#include "DiagramTopicDays.h"

#include "Core/additions/ArraySorting.h"
#include "Core/model/Diagram.h"
#include "Core/model/Topic.h"
#include "Core/model/TopicElement.h"
#include "Core/model/TopicElementItem.h"

using store::AggregateColumn;

bool DiagramTopicDays::getEntireTopicDateRangeFromDate(QDateTime* from, QDateTime* to) const
{
    return entireDateRange(TopicElement::staticEntityClass(), from, to, QStringLiteral("'getEntireTopicDateRangeFromDate' error fetching elements: %@"));
}

QList<QDateTime> DiagramTopicDays::datesWithTopicNamed(const QString& name, const QDateTime& from, const QDateTime& to, QList<QColor>* colors) const
{
    const QList<store::ManagedObject*> topics =
        fetch(Topic::staticEntityClass(), store::Predicate::withFormat(QStringLiteral("diary == %@ AND name == %@"), diary(), name),
              QStringLiteral("'datesWithTopicNamed:inPeriodFromDate:toDate' error fetching topics: %@"));
    if (topics.isEmpty())
        diagram().throwError(QStringLiteral("'datesWithTopicNamed:inPeriodFromDate:toDate' no topic fetched: %@"), QString());
    const store::Predicate ofTopic = store::Predicate::conjunction(
        {store::Predicate::withFormat(QStringLiteral("topic == %@"), topics.last()),
         store::Predicate::withFormat(QStringLiteral("element.day.date >= %@ AND element.day.date <= %@"), from, to)});
    // One row per item: the item itself groups.
    const QList<QVariantList> rows = aggregate(
        TopicElementItem::staticEntityClass(), ofTopic,
        {AggregateColumn::groupBy(QString()), AggregateColumn::groupBy(QStringLiteral("element.day.date")), AggregateColumn::groupBy(QStringLiteral("type"))},
        QStringLiteral("'datesWithTopicNamed:inPeriodFromDate:toDate' error fetching topic items: %@"));
    QList<QDateTime> dates;
    QList<qint64> types;
    dates.reserve(rows.size());
    types.reserve(rows.size());
    for (const QVariantList& row : rows) {
        dates.append(row.value(1).toDateTime());
        types.append(aggregatevalues::count(row.value(2)));
    }
    ArraySorting::sortAndApplyOrderToArray(dates, types);
    if (colors) {
        colors->clear();
        colors->reserve(types.size());
        for (const qint64 type : std::as_const(types))
            colors->append(colorForItemType(type));
    }
    return dates;
}

QColor DiagramTopicDays::colorForItemType(qint64 type)
{
    switch (type) {
    case 0: return QColor::fromRgbF(0.5, 0.5, 0.5);
    case 1: return QColor::fromRgbF(0, 1, 0);
    case 2: return QColor::fromRgbF(1, 0, 0);
    default: return {};
    }
}
