#pragma once

#include "MacOS/diagrams/periods/DiagramSubPeriods.h"

#include <QDateTime>
#include <QList>

#include <optional>

// The parts of a split period, to sort values read per day into the part that holds their day:
// what lets one read of the store answer for every part at once.
class DiagramPeriodBuckets {
public:
    // Parts in order, one after the other, as DiagramSubPeriods cuts them.
    explicit DiagramPeriodBuckets(QList<DiagramSubPeriod> periods);

    const QList<DiagramSubPeriod>& periods() const { return m_periods; }
    bool isEmpty() const { return m_periods.isEmpty(); }
    // The first and the last day of all parts.
    QDateTime first() const;
    QDateTime last() const;
    // The part whose days hold the date's day; none outside every part.
    std::optional<qsizetype> indexOf(const QDateTime& date) const;

private:
    QList<DiagramSubPeriod> m_periods;
};
