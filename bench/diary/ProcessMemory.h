#pragma once

#include <QtGlobal>

namespace benchdiary {

// What this process holds in memory, from the kernel's account of it (Linux).
namespace ProcessMemory {

// The memory it holds now, in kilobytes.
qint64 residentKilobytes();
// The most it held since it started or since the last resetPeak(), in kilobytes.
qint64 peakResidentKilobytes();
void resetPeak();

} // namespace ProcessMemory

} // namespace benchdiary
