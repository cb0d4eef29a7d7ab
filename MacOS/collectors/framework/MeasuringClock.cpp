#include "MeasuringClock.h"

#include "Core/dates/DateAdditions.h"
#include "platform/system/TickCount.h"

QDateTime MeasuringClock::currentDiaryDate() const
{
    return DateAdditions::currentDiaryDate();
}

quint32 MeasuringClock::tickCount() const
{
    return sys::tickCount();
}

const MeasuringClock& MeasuringClock::system()
{
    static const MeasuringClock clock;
    return clock;
}

double MeasuringClock::secondsSince(quint32 ticks) const
{
    const double elapsed = sys::secondsBetweenTicks(ticks, tickCount());
    return elapsed > longestMeasurement ? 0.0 : elapsed;
}
