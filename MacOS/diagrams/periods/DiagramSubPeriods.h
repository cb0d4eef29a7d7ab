#pragma once

#include <QDateTime>
#include <QList>

// One part of a split diagram's period: its first and its last day, both at 00:00 and both
// included.
struct DiagramSubPeriod {
    QDateTime first;
    QDateTime last;

    friend bool operator==(const DiagramSubPeriod&, const DiagramSubPeriod&) = default;
};

// Cuts a diagram's period into the parts of its split unit (0 year, 1 quarter, 2 month, 3 week,
// 4 day). The parts start on the period's first day and one unit apart from there, the n-th
// counted from the first day itself (so parts that start on the 31st keep to each month's last
// day rather than drifting to the 28th); the last part ends with the period.
class DiagramSubPeriods {
public:
    // The parts from the first day to the last; none when the period ends before it starts.
    // Raises "period unit type '%d' not supported" for a unit that is none of the five.
    static QList<DiagramSubPeriod> periodsFromDate(const QDateTime& from, const QDateTime& to, qint64 splitUnit);

    // The first day of the part `index` units after the one that starts on `from`.
    static QDateTime startOfPeriod(const QDateTime& from, qint64 splitUnit, int index);
};
