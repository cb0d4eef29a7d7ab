#include "DiagramPeriodBuckets.h"

#include "Core/dates/DateAdditions.h"

#include <algorithm>

DiagramPeriodBuckets::DiagramPeriodBuckets(QList<DiagramSubPeriod> periods)
    : m_periods(std::move(periods))
{
}

QDateTime DiagramPeriodBuckets::first() const
{
    return m_periods.isEmpty() ? QDateTime() : m_periods.first().first;
}

QDateTime DiagramPeriodBuckets::last() const
{
    return m_periods.isEmpty() ? QDateTime() : m_periods.last().last;
}

std::optional<qsizetype> DiagramPeriodBuckets::indexOf(const QDateTime& date) const
{
    const QDateTime day = DateAdditions::dateWithZeroTime(date);
    if (m_periods.isEmpty() || !day.isValid() || day < first() || day > last())
        return std::nullopt;
    // The last part that starts on or before the day.
    const auto after = std::upper_bound(m_periods.cbegin(), m_periods.cend(), day,
                                        [](const QDateTime& value, const DiagramSubPeriod& period) { return value < period.first; });
    const qsizetype index = qsizetype(after - m_periods.cbegin()) - 1;
    if (index < 0 || day > m_periods.at(index).last)
        return std::nullopt;
    return index;
}
