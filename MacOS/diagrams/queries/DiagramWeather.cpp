#include "DiagramWeather.h"
#include "DiagramPeriodBuckets.h"

#include "MacOS/diagrams/weather/WeatherValueTransformers.h"

#include "Core/model/Diagram.h"
#include "Core/model/WeatherElement.h"

#include <QHash>

#include <algorithm>

using store::AggregateColumn;

namespace {

const QString maxTempKey = QStringLiteral("maxTemp");

} // namespace

void DiagramWeather::weatherTempMin(float* minimum, float* maximum, const QDateTime& from, const QDateTime& to) const
{
    if (minimum)
        *minimum = 0;
    if (maximum)
        *maximum = 0;
    const store::Predicate predicate =
        store::Predicate::conjunction({onDaysOfRange(QStringLiteral("day"), from, to), store::Predicate::withFormat(QStringLiteral("type > 0"))});
    const QList<QVariantList> rows = aggregate(WeatherElement::staticEntityClass(), predicate,
                                               {AggregateColumn::minimum(maxTempKey), AggregateColumn::maximum(maxTempKey)},
                                               QStringLiteral("'weatherTempMin:max:inPeriodFromDate:toDate' error fetching elements: %@"));
    const QVariantList row = rows.value(0);
    if (minimum && aggregatevalues::number(row.value(0)))
        *minimum = float(*aggregatevalues::number(row.value(0)));
    if (maximum && aggregatevalues::number(row.value(1)))
        *maximum = float(*aggregatevalues::number(row.value(1)));
}

int DiagramWeather::weatherTempOccurrencesFromTemp(float lower, float upperExcluding, const QDateTime& from, const QDateTime& to) const
{
    return weatherTempOccurrencesInIntervals({{lower, upperExcluding}}, from, to).value(0);
}

QList<int> DiagramWeather::weatherTempOccurrencesInIntervals(const QList<TemperatureInterval>& intervals, const QDateTime& from, const QDateTime& to) const
{
    QList<int> counts(intervals.size(), 0);
    if (intervals.isEmpty())
        return counts;
    const store::Predicate predicate =
        store::Predicate::conjunction({onDaysOfRange(QStringLiteral("day"), from, to), store::Predicate::withFormat(QStringLiteral("type > 0"))});
    const QList<QVariantList> rows = aggregate(WeatherElement::staticEntityClass(), predicate,
                                               {AggregateColumn::groupBy(maxTempKey), AggregateColumn::count()},
                                               QStringLiteral("'weatherTempOccurrencesFromTemp:toExcludingTemp:inPeriodFromDate:toDate' error fetching elements: %@"));
    for (const QVariantList& row : rows) {
        const std::optional<double> temperature = aggregatevalues::number(row.value(0));
        if (!temperature)
            continue;
        for (qsizetype i = 0; i < intervals.size(); ++i) {
            if (*temperature >= intervals.at(i).from && *temperature < intervals.at(i).toExcluding)
                counts[i] += int(aggregatevalues::count(row.value(1)));
        }
    }
    return counts;
}

bool DiagramWeather::averageWeatherTemp(float* mean, const QDateTime& from, const QDateTime& to) const
{
    const std::optional<float> average = averageWeatherTempsInPeriods(DiagramPeriodBuckets({{from, to}})).value(0);
    if (!average)
        return false;
    if (mean)
        *mean = *average;
    return true;
}

QList<std::optional<float>> DiagramWeather::averageWeatherTempsInPeriods(const DiagramPeriodBuckets& periods) const
{
    if (periods.isEmpty())
        return {};
    const store::Predicate predicate = store::Predicate::conjunction(
        {onDaysOfRange(QStringLiteral("day"), periods.first(), periods.last()), store::Predicate::withFormat(QStringLiteral("type > 0"))});
    const QList<QVariantList> days = aggregate(WeatherElement::staticEntityClass(), predicate,
                                               {AggregateColumn::groupBy(QStringLiteral("day.date")), AggregateColumn::sum(maxTempKey), AggregateColumn::count()},
                                               QStringLiteral("'averageWeatherTemp:InRangeFromDate:toDate' error fetching elements: %@"));
    QList<float> sums(periods.periods().size(), 0);
    QList<qint64> counts(periods.periods().size(), 0);
    for (const QVariantList& day : days) {
        if (const std::optional<qsizetype> index = periods.indexOf(day.value(0).toDateTime())) {
            sums[*index] += float(aggregatevalues::number(day.value(1)).value_or(0));
            counts[*index] += aggregatevalues::count(day.value(2));
        }
    }
    QList<std::optional<float>> means;
    means.reserve(sums.size());
    for (qsizetype i = 0; i < sums.size(); ++i)
        means.append(counts.at(i) > 0 ? std::optional<float>(sums.at(i) / float(counts.at(i))) : std::nullopt);
    return means;
}

QList<qint64> DiagramWeather::weatherTypesWithNames(QStringList* names, QList<qint64>* counts, const QDateTime& from, const QDateTime& to) const
{
    const store::Predicate predicate =
        store::Predicate::conjunction({onDaysOfRange(QStringLiteral("day"), from, to), store::Predicate::withFormat(QStringLiteral("type > 0"))});
    const QList<QVariantList> rows = aggregate(WeatherElement::staticEntityClass(), predicate,
                                               {AggregateColumn::groupBy(QStringLiteral("type")), AggregateColumn::count()},
                                               QStringLiteral("'weatherTypesWithNames:withOccurrences:inPeriodFromDate:toDate' error fetching elements: %@"));
    QList<qint64> types;
    QHash<qint64, qint64> countByType;
    for (const QVariantList& row : rows) {
        const qint64 type = WeatherElement::roundWeatherType(row.value(0).toLongLong());
        if (!countByType.contains(type))
            types.append(type);
        countByType[type] += aggregatevalues::count(row.value(1));
    }
    QList<qint64> valid;
    for (const qint64 type : std::as_const(types)) {
        if (!WeatherElement::isValidWeatherType(type)) {
            diagram().error(QStringLiteral("invalid weather type: %@"), type);
            continue;
        }
        valid.append(type);
        if (names)
            names->append(WeatherElement::weatherTypeStringForType(type));
        if (counts)
            counts->append(countByType.value(type));
    }
    return valid;
}

bool DiagramWeather::getEntireWeatherDateRangeFromDate(QDateTime* from, QDateTime* to) const
{
    return entireDateRange(WeatherElement::staticEntityClass(), from, to, QStringLiteral("'getEntireWeatherDateRangeFromDate' error fetching elements: %@"));
}

QString DiagramWeather::weatherLabelForRangeFrom(int from, int to)
{
    WeatherTempValueTransformer transformer;
    if (from == to)
        return transformer.transformedValue(from).toString();
    const QString upper = transformer.transformedValue(to).toString();
    transformer.setOmitUnit(true);
    return QStringLiteral("%1 ... %2").arg(transformer.transformedValue(from).toString(), upper);
}

QStringList DiagramWeather::tempLabelsForIntegerValues(const QList<double>& values)
{
    const WeatherTempValueTransformer transformer;
    QStringList labels;
    labels.reserve(values.size());
    for (const double value : values)
        labels.append(transformer.transformedValue(qint64(value)).toString());
    return labels;
}

bool DiagramWeather::interpolateMissingTempValues(QList<std::optional<float>>& values)
{
    // Where the values are: a missing one is filled from its nearest neighbours among them, and
    // a filled one counts as a neighbour from then on, as the original values do.
    std::optional<qsizetype> previous;
    qsizetype next = 0;
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (values.at(i)) {
            previous = i;
            continue;
        }
        // A run of missing values shares the value after it.
        if (next <= i) {
            next = i + 1;
            while (next < values.size() && !values.at(next))
                ++next;
        }
        const bool hasNext = next < values.size();
        if (!previous && !hasNext)
            return false;
        if (previous && hasNext) {
            const float before = *values.at(*previous);
            const float after = *values.at(next);
            values[i] = before + float(i - *previous) / float(next - *previous) * (after - before);
        } else {
            values[i] = hasNext ? *values.at(next) : *values.at(*previous);
        }
        previous = i;
    }
    return true;
}
