#pragma once

#include <QtGlobal>

namespace sys {

// The system's tick counter: sixtieths of a second since start-up, on a clock that setting the
// wall clock does not move. It wraps after about two years; differences taken in unsigned
// 32-bit arithmetic stay right across a wrap.
quint32 tickCount();

// Seconds from one tick count to a later one.
inline double secondsBetweenTicks(quint32 from, quint32 to)
{
    return double(quint32(to - from)) / 60.0;
}

} // namespace sys
