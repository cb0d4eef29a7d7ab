#include "DateSplitting.h"

#include "DateAdditions.h"

#include "Core/logging/LoggingAdditions.h"

namespace DateSplitting {

QList<QDateTime> datesWithoutTimeInRange(const QDateTime& from, const QDateTime& to)
{
    QList<QDateTime> days;
    if (!from.isValid() || !to.isValid())
        return days;
    for (QDateTime day = DateAdditions::dateWithZeroTime(from); day.isValid() && day < to;
         day = DateAdditions::dateByAddingYears(day, 0, 0, 1)) {
        days.append(day);
    }
    return days;
}

bool intersectRange(QDateTime* from, QDateTime* to, const QDateTime& otherFrom, const QDateTime& otherTo)
{
    if (!from || !from->isValid() || !to || !to->isValid() || !otherFrom.isValid() || !otherTo.isValid()) {
        ClassLogger(QStringLiteral("DateSplitting")).error(QStringLiteral("from is nil"));
        return false;
    }
    if (*from > otherTo || *to < otherFrom)
        return false;
    if (*from < otherFrom)
        *from = otherFrom;
    if (*to > otherTo)
        *to = otherTo;
    return true;
}

QList<DayRange> rangesForDaysInRange(const QDateTime& from, const QDateTime& to)
{
    QList<DayRange> ranges;
    for (const QDateTime& day : datesWithoutTimeInRange(from, to)) {
        QDateTime clippedFrom = from;
        QDateTime clippedTo = to;
        if (intersectRange(&clippedFrom, &clippedTo, day, DateAdditions::dateByAddingYears(day, 0, 0, 1)))
            ranges.append({clippedFrom, clippedTo, clippedFrom.msecsTo(clippedTo) / 1000.0});
    }
    return ranges;
}

} // namespace DateSplitting
