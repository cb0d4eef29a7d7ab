#include "TickCount.h"

#include <ctime>

namespace sys {

quint32 tickCount()
{
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    const quint64 ticks = quint64(now.tv_sec) * 60u + quint64(now.tv_nsec) / (1000000000u / 60u);
    return quint32(ticks);
}

} // namespace sys
