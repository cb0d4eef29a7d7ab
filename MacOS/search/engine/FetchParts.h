#pragma once

#include <QtGlobal>

// How many values the engine puts in one "IN" list of a fetch at most: well below SQLite's
// limit of bound values. Longer lists go to the store in parts.
inline constexpr qsizetype valuesPerFetch = 10000;
