#pragma once

#include <QDateTime>
#include <QList>

// How much of each quarter hour of a day the computer was in use, from the day's periods of use.
namespace ComputerUsageSlots {

inline constexpr int slotCount = 96;

struct Period {
    QDateTime begin;
    QDateTime end;
};

// 96 values from 0.0 to 1.0, slot i covering minutes 15 i to 15 i + 15 of the day that starts at
// dayStart and ends at nextDayStart. Periods may overlap, come in any order and reach over either
// midnight; overlapping periods never push a slot above 1.0.
QList<double> slotValues(const QDateTime& dayStart, const QDateTime& nextDayStart, QList<Period> periods);

} // namespace ComputerUsageSlots
