#pragma once

#include <QList>

#include <optional>

// Where the rows of one kind (diagrams, searches or bookmarks) lie in the sidebar's table, and
// the rule by which one of them is dropped in a new place among them.
struct SelectionViewRowRange {
    // Unset while the kind has no rows.
    std::optional<int> first;
    std::optional<int> last;

    // Notes a row of the kind at the table index, rows being added in table order.
    void include(int tableIndex);

    // Whether the dragged row (a table index) may be dropped above the proposed row: both must
    // lie within the kind's rows, the proposed row also just after the last one.
    bool acceptsDrop(int draggedRow, int proposedRow) const;

    // The positions within the kind (0 for its first row) in their order after the drop; empty
    // when the drop is refused.
    QList<int> orderAfterDrop(int draggedRow, int proposedRow) const;
};
