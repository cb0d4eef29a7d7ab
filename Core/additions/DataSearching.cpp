#include "DataSearching.h"

#include <algorithm>
#include <cstring>

namespace DataSearching {

foundation::Range rangeOfData(const QByteArray& data, const QByteArray& pattern, bool forward, foundation::Range range)
{
    const qint64 start = std::clamp<qint64>(range.location, 0, data.size());
    const qint64 end = std::clamp<qint64>(range.location + std::max<qint64>(range.length, 0), start, data.size());
    const qint64 patternLength = pattern.size();
    if (patternLength > end - start)
        return foundation::Range::notFound();

    const qint64 lastCandidate = end - patternLength;
    const auto matchesAt = [&](qint64 candidate) {
        return std::memcmp(data.constData() + candidate, pattern.constData(), size_t(patternLength)) == 0;
    };
    if (forward) {
        for (qint64 candidate = start; candidate <= lastCandidate; ++candidate) {
            if (matchesAt(candidate))
                return {candidate, patternLength};
        }
    } else {
        for (qint64 candidate = lastCandidate; candidate >= start; --candidate) {
            if (matchesAt(candidate))
                return {candidate, patternLength};
        }
    }
    return foundation::Range::notFound();
}

} // namespace DataSearching
