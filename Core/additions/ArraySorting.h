#pragma once

#include <QList>

#include <algorithm>
#include <numeric>
#include <vector>

namespace ArraySorting {

namespace detail {

void logUnequalSizes();

template <class T>
void applyOrder(QList<T>& array, const std::vector<qsizetype>& order)
{
    QList<T> reordered;
    reordered.reserve(array.size());
    for (const qsizetype position : order)
        reordered.append(std::move(array[position]));
    array = std::move(reordered);
}

} // namespace detail

// Sorts the keys and puts every other array into the same new order. When an array has
// another count than the keys, "arrays are not equal sized" is logged and nothing changes.
// Keys compare with operator<; equal keys keep their relative order.
template <class Key, class... Others>
bool sortAndApplyOrderToArrays(QList<Key>& keys, bool ascending, QList<Others>&... others)
{
    if (((others.size() != keys.size()) || ...)) {
        detail::logUnequalSizes();
        return false;
    }
    std::vector<qsizetype> order(size_t(keys.size()));
    std::iota(order.begin(), order.end(), qsizetype(0));
    std::stable_sort(order.begin(), order.end(), [&keys, ascending](qsizetype first, qsizetype second) {
        return ascending ? keys[first] < keys[second] : keys[second] < keys[first];
    });
    detail::applyOrder(keys, order);
    (detail::applyOrder(others, order), ...);
    return true;
}

template <class Key, class Other>
bool sortAndApplyOrderToArray(QList<Key>& keys, QList<Other>& other, bool ascending = true)
{
    return sortAndApplyOrderToArrays(keys, ascending, other);
}

} // namespace ArraySorting
