#pragma once

#include <QtGlobal>

#include <cmath>
#include <optional>

// Durations of usage are kept in whole seconds: what is added is measured in fractions, and
// the sum is truncated, so the fractions of one batch are not carried into the next.
inline qint64 addedWholeSeconds(std::optional<qint64> stored, double seconds)
{
    return qint64(std::trunc(double(stored.value_or(0)) + seconds));
}
