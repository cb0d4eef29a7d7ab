#pragma once

#include <QtGlobal>

// How many values the engine puts in one "IN" list of a fetch at most, so that no statement
// carries a list of unbounded length. Longer lists go to the store in parts.
inline constexpr qsizetype valuesPerFetch = 10000;
