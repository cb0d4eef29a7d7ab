#include "DiagramRecordCounts.h"

#include "Core/additions/ArraySorting.h"

using store::AggregateColumn;

DiagramRecordCounts DiagramRecordCounts::countItems(const DiagramQuery& query, const store::EntityClass& itemClass, const QString& recordKey,
                                                    const QDateTime& from, const QDateTime& to, const QString& failure)
{
    const QList<QVariantList> rows = query.aggregate(
        itemClass, query.onDaysOfRange(QStringLiteral("element.day"), from, to),
        {AggregateColumn::groupBy(recordKey), AggregateColumn::groupBy(recordKey + QStringLiteral(".name")), AggregateColumn::count()}, failure);
    DiagramRecordCounts result;
    result.names.reserve(rows.size());
    result.counts.reserve(rows.size());
    for (const QVariantList& row : rows) {
        result.names.append(row.value(1).toString());
        result.counts.append(aggregatevalues::count(row.value(2)));
    }
    return result;
}

void DiagramRecordCounts::sortByCountDescending()
{
    ArraySorting::sortAndApplyOrderToArray(counts, names, false);
}
