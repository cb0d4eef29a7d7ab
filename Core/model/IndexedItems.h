#pragma once

#include <QList>

#include <algorithm>
#include <limits>

// Items are shown in the order of their stored position; items without one come first, and
// items of equal position keep their order.
template <class Item>
QList<Item*> sortedByIndex(QList<Item*> items)
{
    std::stable_sort(items.begin(), items.end(), [](const Item* a, const Item* b) {
        return a->index().value_or(std::numeric_limits<qint64>::min()) < b->index().value_or(std::numeric_limits<qint64>::min());
    });
    return items;
}
