#pragma once

#include <QList>

#include <algorithm>

namespace benchdiary {

// The sample below which the fraction of all samples lies (0.5 the median, 0.95 the 95th
// percentile), by the nearest rank; 0 for no samples.
inline double percentile(QList<double> samples, double fraction)
{
    if (samples.isEmpty())
        return 0;
    std::sort(samples.begin(), samples.end());
    const qsizetype index = std::min(samples.size() - 1, qsizetype(fraction * double(samples.size() - 1) + 0.5));
    return samples.at(index);
}

} // namespace benchdiary
