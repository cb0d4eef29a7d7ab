#pragma once

#include <QList>

#include <algorithm>

namespace ArrayReversing {

// A new array with the elements in reverse order.
template <class T>
QList<T> reversedArray(QList<T> array)
{
    std::reverse(array.begin(), array.end());
    return array;
}

} // namespace ArrayReversing

namespace IndexSetAdditions {

// The indexes of a set (any container of integers) as 32-bit numbers in ascending order.
template <class IndexSet>
QList<qint32> sortedIndexArray(const IndexSet& indexes)
{
    QList<qint32> sorted;
    sorted.reserve(qsizetype(indexes.size()));
    for (const auto index : indexes)
        sorted.append(qint32(index));
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

} // namespace IndexSetAdditions
