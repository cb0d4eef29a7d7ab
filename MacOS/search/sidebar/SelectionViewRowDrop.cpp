#include "SelectionViewRowDrop.h"

void SelectionViewRowRange::include(int tableIndex)
{
    if (!first)
        first = tableIndex;
    last = tableIndex;
}

bool SelectionViewRowRange::acceptsDrop(int draggedRow, int proposedRow) const
{
    if (!first || !last)
        return false;
    return draggedRow >= *first && draggedRow <= *last && proposedRow >= *first && proposedRow <= *last + 1;
}

QList<int> SelectionViewRowRange::orderAfterDrop(int draggedRow, int proposedRow) const
{
    if (!acceptsDrop(draggedRow, proposedRow))
        return {};
    const int count = *last - *first + 1;
    QList<int> order;
    for (int position = 0; position < count; ++position)
        order.append(position);
    const int from = draggedRow - *first;
    int to = proposedRow - *first;
    // Taking the row out first moves every later place up by one.
    if (to > from)
        --to;
    order.move(from, to);
    return order;
}
