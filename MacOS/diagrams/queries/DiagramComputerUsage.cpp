#include "DiagramComputerUsage.h"

#include "Core/model/ComputerUsageElementItem.h"

#include <algorithm>
#include <cmath>

using store::AggregateColumn;

namespace {

constexpr double secondsPerHour = 3600;
constexpr double secondsPerDay = 24 * secondsPerHour;

double secondsBetween(const QDateTime& begin, const QDateTime& end)
{
    return double(begin.msecsTo(end)) / 1000.0;
}

} // namespace

double DiagramComputerUsage::Span::seconds() const
{
    return std::max(0.0, secondsBetween(begin, end)) * double(items);
}

QStringList DiagramComputerUsage::computerUsageHourLabels()
{
    QStringList labels;
    for (int hour = 0; hour < 24; ++hour)
        labels.append(QString::number(hour));
    return labels;
}

QList<DiagramComputerUsage::Span> DiagramComputerUsage::spans(const store::Predicate& predicate) const
{
    const QList<QVariantList> rows = aggregate(ComputerUsageElementItem::staticEntityClass(), predicate,
                                               {AggregateColumn::groupBy(QStringLiteral("element.day.date")), AggregateColumn::groupBy(QStringLiteral("beginDate")),
                                                AggregateColumn::groupBy(QStringLiteral("endDate")), AggregateColumn::count()},
                                               QStringLiteral("unable to fetch computer usage items: %@"));
    QList<Span> spans;
    spans.reserve(rows.size());
    for (const QVariantList& row : rows) {
        const QDateTime begin = row.value(1).toDateTime();
        const QDateTime end = row.value(2).toDateTime();
        if (begin.isValid() && end.isValid())
            spans.append({row.value(0).toDateTime(), begin, end, aggregatevalues::count(row.value(3))});
    }
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.day != b.day ? a.day < b.day : a.begin < b.begin; });
    return spans;
}

QList<double> DiagramComputerUsage::hourlySums(const QList<Span>& spans)
{
    QList<double> sums(24, 0.0);
    for (const Span& span : spans) {
        double remaining = std::max(0.0, secondsBetween(span.begin, span.end));
        const double weight = double(span.items);
        // Whole days of use add an hour to every hour at once.
        const double days = std::floor(remaining / secondsPerDay);
        if (days > 0) {
            for (double& sum : sums)
                sum += days * secondsPerHour * weight;
            remaining -= days * secondsPerDay;
        }
        double t = secondsBetween(span.begin.date().startOfDay(Qt::UTC), span.begin);
        const double end = t + remaining;
        while (t < end) {
            const double hour = std::floor(t / secondsPerHour);
            const double part = std::min((hour + 1) * secondsPerHour, end) - t;
            if (part <= 0)
                break;
            sums[qsizetype(std::fmod(hour, 24.0))] += part * weight;
            t += part;
        }
    }
    return sums;
}

QList<double> DiagramComputerUsage::computerUsagePerHourInRangeFromDate(const QDateTime& from, const QDateTime& to) const
{
    return hourlySums(spans(onDaysOfRange(QStringLiteral("element.day"), from, to)));
}

double DiagramComputerUsage::computerUsageInRangeFromDate(const QDateTime& from, const QDateTime& to) const
{
    double total = 0;
    for (const Span& span : spans(onDaysOfRange(QStringLiteral("element.day"), from, to)))
        total += span.seconds();
    return total;
}

QList<DiagramComputerUsage::Span> DiagramComputerUsage::spansMeetingRangeFromDate(const QDateTime& from, const QDateTime& to) const
{
    return spans(store::Predicate::withFormat(QStringLiteral("beginDate <= %@ AND endDate >= %@"), to.addDays(1), from));
}
