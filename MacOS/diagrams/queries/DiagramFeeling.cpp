#include "DiagramFeeling.h"
#include "DiagramPeriodBuckets.h"

#include "Core/model/FeelingElement.h"

#include <QHash>

using store::AggregateColumn;

namespace {

const QString valueKey = QStringLiteral("value");

// Sums kept in single precision, as the mean is.
struct FeelingSum {
    float sum = 0;
    qint64 count = 0;

    float mean() const { return count < 2 ? sum : sum / float(count); }
};

} // namespace

bool DiagramFeeling::getEntireFeelingDateRangeFromDate(QDateTime* from, QDateTime* to) const
{
    return entireDateRange(FeelingElement::staticEntityClass(), from, to, QStringLiteral("'getEntireFeelingDateRangeFromDate' error fetching elements: %@"));
}

float DiagramFeeling::feelingInDiary(Diary* diary, const QDateTime& from, const QDateTime& to) const
{
    const QList<float> means = feelingsInPeriods(diary, DiagramPeriodBuckets({{from, to}}));
    return means.value(0);
}

QList<float> DiagramFeeling::feelingsInPeriods(Diary* diary, const DiagramPeriodBuckets& periods) const
{
    if (periods.isEmpty())
        return {};
    QList<FeelingSum> sums(periods.periods().size());
    const store::Predicate predicate = onDaysOfDiary(diary, QStringLiteral("day"), periods.first(), periods.last());
    const QList<QVariantList> days = aggregate(FeelingElement::staticEntityClass(), predicate,
                                               {AggregateColumn::groupBy(QStringLiteral("day.date")), AggregateColumn::sum(valueKey), AggregateColumn::count(valueKey)},
                                               QStringLiteral("'feelingInDiary:inRangeFromDate:toDate' error fetching elements: %@"));
    for (const QVariantList& day : days) {
        if (const std::optional<qsizetype> index = periods.indexOf(day.value(0).toDateTime())) {
            sums[*index].sum += float(aggregatevalues::number(day.value(1)).value_or(0));
            sums[*index].count += aggregatevalues::count(day.value(2));
        }
    }
    QList<float> means;
    means.reserve(sums.size());
    for (const FeelingSum& sum : std::as_const(sums))
        means.append(sum.mean());
    return means;
}

QList<qint64> DiagramFeeling::feelingOccurrencesForValues(const QList<qint64>& values, const QDateTime& from, const QDateTime& to) const
{
    const QList<QVariantList> rows = aggregate(FeelingElement::staticEntityClass(), onDaysOfRange(QStringLiteral("day"), from, to),
                                               {AggregateColumn::groupBy(valueKey), AggregateColumn::count()},
                                               QStringLiteral("'feelingOccurrencesForValues:inRangeFromDate:toDate' error fetching elements: %@"));
    QHash<qint64, qint64> countByValue;
    for (const QVariantList& row : rows) {
        if (store::predicates::isIntegral(row.value(0)))
            countByValue[row.value(0).toLongLong()] += aggregatevalues::count(row.value(1));
    }
    QList<qint64> counts;
    counts.reserve(values.size());
    for (const qint64 value : values)
        counts.append(countByValue.value(value));
    return counts;
}

const QList<qint64>& DiagramFeeling::feelingRulerValues()
{
    static const QList<qint64> values{-2, -1, 0, 1, 2};
    return values;
}

const QStringList& DiagramFeeling::feelingRulerLabels()
{
    static const QStringList labels = [] {
        QStringList names;
        for (const qint64 value : feelingRulerValues())
            names.append(FeelingElement::stringForValue(value));
        return names;
    }();
    return labels;
}
