#include "ComputerUsageSlots.h"

#include <algorithm>

namespace ComputerUsageSlots {

QList<double> slotValues(const QDateTime& dayStart, const QDateTime& nextDayStart, QList<Period> periods)
{
    std::sort(periods.begin(), periods.end(), [](const Period& a, const Period& b) { return a.begin < b.begin; });
    // Milliseconds from the day's start, so that a period ending on a slot's edge touches the
    // next slot exactly instead of by a rounding error.
    struct Span {
        qint64 begin;
        qint64 end;
    };
    // Overlapping periods are joined first, so that a slot shows the time of use once however
    // many periods tell of it; a period ending before it begins tells of nothing.
    QList<Span> spans;
    spans.reserve(periods.size());
    for (const Period& period : periods) {
        const Span span{dayStart.msecsTo(period.begin), dayStart.msecsTo(period.end)};
        if (span.end < span.begin)
            continue;
        if (!spans.isEmpty() && span.begin <= spans.last().end)
            spans.last().end = std::max(spans.last().end, span.end);
        else
            spans.append(span);
    }

    const qint64 dayLength = dayStart.msecsTo(nextDayStart);
    QList<double> values;
    values.reserve(slotCount);
    qsizetype cursor = 0;
    for (int slot = 0; slot < slotCount; ++slot) {
        const qint64 start = dayLength * slot / slotCount;
        const qint64 end = dayLength * (slot + 1) / slotCount;
        qint64 covered = 0;
        while (cursor < spans.size()) {
            const Span& span = spans[cursor];
            if (span.end <= start) {
                ++cursor;
                continue;
            }
            if (span.begin >= end)
                break;
            covered += std::min(span.end, end) - std::max(span.begin, start);
            if (span.end > end)
                break;
            ++cursor;
        }
        values.append(end > start ? std::min(double(covered) / double(end - start), 1.0) : 0.0);
    }
    return values;
}

} // namespace ComputerUsageSlots
