#pragma once

#include <QDateTime>
#include <QList>

// Cutting a period of diary dates into the days it touches.
namespace DateSplitting {

// One day's share of a period.
struct DayRange {
    QDateTime from;
    QDateTime to;
    // Seconds from `from` to `to`.
    double duration = 0;

    bool operator==(const DayRange&) const = default;
};

// The days (at 00:00) from the start's day up to the end, which is exclusive: a period that
// ends at midnight does not include the day that begins there, and a period inside one day
// yields that day. Empty when the end is not after the start's day.
QList<QDateTime> datesWithoutTimeInRange(const QDateTime& from, const QDateTime& to);

// Clips the range from..to to the other range. False (and nothing changed) when they do not
// meet; ranges that only touch meet, with a zero-length result. Missing dates are logged.
bool intersectRange(QDateTime* from, QDateTime* to, const QDateTime& otherFrom, const QDateTime& otherTo);

// The period clipped to each day it touches, in order.
QList<DayRange> rangesForDaysInRange(const QDateTime& from, const QDateTime& to);

} // namespace DateSplitting
