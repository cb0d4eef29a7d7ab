#pragma once

#include "DateAdditions.h"

#include <QDateTime>

#include <functional>
#include <utility>

// The present moment in diary dates. Objects that act on the time of day take one, so that a
// test sets the time instead of waiting for it; without a source it is the system clock.
class DiaryClock {
public:
    using Source = std::function<QDateTime()>;

    DiaryClock() = default;
    explicit DiaryClock(Source source) : m_source(std::move(source)) {}

    QDateTime now() const { return m_source ? m_source() : DateAdditions::currentDiaryDate(); }
    // Today at 00:00.
    QDateTime today() const { return DateAdditions::dateWithZeroTime(now()); }
    QDateTime tomorrow() const { return DateAdditions::dateByAddingYears(today(), 0, 0, 1); }
    // The present as a real moment.
    QDateTime moment() const { return m_source ? DateAdditions::systemDate(m_source()) : QDateTime::currentDateTimeUtc(); }

private:
    Source m_source;
};
