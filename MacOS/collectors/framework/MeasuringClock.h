#pragma once

#include <QDateTime>

// The two clocks of collectors that measure time: the diary date, to place what they measured,
// and the system's tick counter, to measure its length unmoved by changes of the wall clock.
// Tests hand collectors a clock of their own.
class MeasuringClock {
public:
    virtual ~MeasuringClock() = default;

    virtual QDateTime currentDiaryDate() const;
    virtual quint32 tickCount() const;

    // The system's clocks.
    static const MeasuringClock& system();

    // The seconds from a tick count to now; an hour or more without a look (the process did
    // not run, the machine slept) counts as nothing.
    double secondsSince(quint32 ticks) const;
    static constexpr double longestMeasurement = 3600.0;
};
