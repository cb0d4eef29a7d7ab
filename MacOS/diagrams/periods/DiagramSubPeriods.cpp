#include "DiagramSubPeriods.h"

#include "Core/dates/DateAdditions.h"
#include "Core/logging/LoggingAdditions.h"
#include "Core/model/Diagram.h"

namespace {

struct UnitLength {
    int years = 0;
    int months = 0;
    int days = 0;
};

UnitLength lengthOfUnit(qint64 splitUnit)
{
    switch (splitUnit) {
    case Diagram::SplitYear: return {1, 0, 0};
    case Diagram::SplitQuarter: return {0, 3, 0};
    case Diagram::SplitMonth: return {0, 1, 0};
    case Diagram::SplitWeek: return {0, 0, 7};
    case Diagram::SplitDay: return {0, 0, 1};
    default: ClassLogger(QStringLiteral("DiagramSubPeriods")).throwError(QStringLiteral("period unit type '%d' not supported"), splitUnit);
    }
}

QDateTime startAfter(const QDateTime& from, const UnitLength& unit, int index)
{
    if (unit.years == 0 && unit.months == 0)
        return from.addDays(qint64(unit.days) * index);
    return DateAdditions::dateByAddingYears(from, unit.years * index, unit.months * index, 0);
}

} // namespace

QDateTime DiagramSubPeriods::startOfPeriod(const QDateTime& from, qint64 splitUnit, int index)
{
    return startAfter(DateAdditions::dateWithZeroTime(from), lengthOfUnit(splitUnit), index);
}

QList<DiagramSubPeriod> DiagramSubPeriods::periodsFromDate(const QDateTime& from, const QDateTime& to, qint64 splitUnit)
{
    const UnitLength unit = lengthOfUnit(splitUnit);
    const QDateTime first = DateAdditions::dateWithZeroTime(from);
    const QDateTime last = DateAdditions::dateWithZeroTime(to);
    QList<DiagramSubPeriod> periods;
    if (!first.isValid() || !last.isValid() || last < first)
        return periods;
    if (unit.days > 0)
        periods.reserve(qsizetype(first.daysTo(last) / unit.days + 1));
    QDateTime start = first;
    for (int index = 1; start <= last; ++index) {
        const QDateTime next = startAfter(first, unit, index);
        periods.append({start, std::min(next.addDays(-1), last)});
        start = next;
    }
    return periods;
}
