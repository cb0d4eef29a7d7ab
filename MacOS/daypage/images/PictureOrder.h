#pragma once

#include <QList>

#include <algorithm>

namespace store {
class ManagedObject;
}

// Moving pictures within an element by dragging them in the browser.
namespace PictureOrder {

// The items after the ones at the indexes moved to the target position, as the user sees a
// drop there: the moved items keep their order among themselves and go before the item that
// stood at the target (the anchor). A target at or past the end appends them; when the anchor
// is itself moved, they go to the target position, never past the end.
template <class T>
QList<T> movedOrder(const QList<T>& items, QList<quint32> indexes, quint32 target)
{
    std::sort(indexes.begin(), indexes.end());
    indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
    QList<T> moved;
    for (quint32 index : indexes) {
        if (index < quint32(items.size()))
            moved.append(items.at(index));
    }
    QList<T> remaining;
    for (qsizetype index = 0; index < items.size(); ++index) {
        if (!std::binary_search(indexes.cbegin(), indexes.cend(), quint32(index)))
            remaining.append(items.at(index));
    }
    qsizetype insertion = remaining.size();
    if (target < quint32(items.size())) {
        const qsizetype anchor = remaining.indexOf(items.at(target));
        insertion = anchor >= 0 ? anchor : std::min<qsizetype>(target, remaining.size());
    }
    for (qsizetype index = moved.size() - 1; index >= 0; --index)
        remaining.insert(insertion, moved.at(index));
    return remaining;
}

// Gives each item its position in the list as its stored index, from 0; only changed ones are
// written.
void renumber(const QList<store::ManagedObject*>& items);

} // namespace PictureOrder
