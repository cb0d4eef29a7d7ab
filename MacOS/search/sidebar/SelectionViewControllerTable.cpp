#include "SelectionViewController.h"

#include "SelectionViewGroupKinds.h"
#include "SelectionViewItemRows.h"
#include "SelectionViewTable.h"
#include "SidebarObjectList.h"

#include "Core/model/Diary.h"
#include "Core/store/ContextAdditions.h"

#include <QMenu>
#include <QMimeData>

bool SelectionViewController::tableViewShouldSelectRow(int row) const
{
    const SelectionViewRow* selectionRow = rowAtIndex(row);
    return selectionRow && selectionRow->viewDescriptor();
}

float SelectionViewController::heightOfRow(int row) const
{
    const SelectionViewRow* selectionRow = rowAtIndex(row);
    return (selectionRow ? selectionRow->height() : SelectionViewRow::groupRowHeight) + 2.0f;
}

bool SelectionViewController::writeRowsWithIndexes(const QList<int>& rows, QMimeData& pasteboard) const
{
    if (rows.size() != 1)
        return false;
    const SelectionViewRow* row = rowAtIndex(rows.first());
    return row && row->shouldStartDragRowAtIndex(rows.first(), pasteboard);
}

std::optional<SelectionViewController::DraggedRow> SelectionViewController::draggedRow(const QMimeData& pasteboard) const
{
    for (Group group : {Group::Diagrams, Group::Searches, Group::Bookmarks}) {
        const QString type = SelectionViewGroupKind::of(group).pasteBoardType;
        if (!pasteboard.hasFormat(SelectionViewItemRow::mimeTypeForPasteBoardType(type)))
            continue;
        const std::optional<int> row = SelectionViewItemRow::draggedRowIndex(pasteboard, type);
        return row ? std::optional<DraggedRow>(DraggedRow{group, *row}) : std::nullopt;
    }
    return std::nullopt;
}

bool SelectionViewController::validateDrop(const QMimeData& pasteboard, int proposedRow) const
{
    const std::optional<DraggedRow> dragged = draggedRow(pasteboard);
    return dragged && rowRange(dragged->group).acceptsDrop(dragged->row, proposedRow);
}

bool SelectionViewController::acceptDrop(const QMimeData& pasteboard, int row)
{
    const std::optional<DraggedRow> dragged = draggedRow(pasteboard);
    const QList<int> order = dragged ? rowRange(dragged->group).orderAfterDrop(dragged->row, row) : QList<int>();
    if (order.isEmpty())
        return false;
    renumber(dragged->group, order);
    return true;
}

void SelectionViewController::renumber(Group group, const QList<int>& order)
{
    const SelectionViewRowRange& range = rowRange(group);
    QList<store::ManagedObject*> objects;
    for (int index = *range.first; index <= *range.last; ++index)
        objects.append(rowAtIndex(index)->modelObject());
    SidebarObjectList* list = objectList(group);
    list->setAutomaticallyRearrangesObjects(false);
    for (int position = 0; position < order.size(); ++position)
        objects[order[position]]->setValue(SidebarObjectList::indexKey, QVariant(qint64(position)));
    ContextAdditions::saveAndRollbackOnError(*m_diary->managedObjectContext());
    // Arranging again rebuilds the rows in the new order.
    list->setAutomaticallyRearrangesObjects(true);
}

QMenu* SelectionViewController::tableViewMenuForRow(int row) const
{
    const SelectionViewRow* selectionRow = rowAtIndex(row);
    if (qobject_cast<const SelectionViewDiagramRow*>(selectionRow))
        return m_diagramMenu;
    if (qobject_cast<const SelectionViewSearchRow*>(selectionRow))
        return m_searchMenu;
    if (qobject_cast<const SelectionViewBookmarkRow*>(selectionRow))
        return m_bookmarkMenu;
    return m_addMenu;
}

void SelectionViewController::doubleClick(int row)
{
    if (row >= 0 && row == m_tableView->selectedRow())
        m_rows[std::size_t(row)]->doubleClick();
}
