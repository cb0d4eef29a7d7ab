#pragma once

#include <QtGlobal>

#include <limits>

namespace foundation {

// The marker for "no such position": the largest signed 64-bit integer.
inline constexpr qint64 NotFound = std::numeric_limits<qint64>::max();

// A stretch of positions: where it starts and how many it covers.
struct Range {
    qint64 location = 0;
    qint64 length = 0;

    constexpr qint64 end() const { return location + length; }
    constexpr bool isFound() const { return location != NotFound; }

    static constexpr Range notFound() { return {NotFound, 0}; }

    friend constexpr bool operator==(const Range&, const Range&) = default;
};

} // namespace foundation
