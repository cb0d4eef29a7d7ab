#include "ElementItemTableView.h"

#include <QContextMenuEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>

ElementItemTableView::ElementItemTableView(MenuSelection menuSelection, QWidget* parent)
    : PageTableView(parent)
    , m_menuSelection(menuSelection)
{
    setContextMenuPolicy(Qt::DefaultContextMenu);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
}

ElementItemTableView::~ElementItemTableView() = default;

bool ElementItemTableView::hasSelection() const
{
    return selectionModel() && selectionModel()->hasSelection();
}

void ElementItemTableView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete) {
        if (m_deleteAction)
            m_deleteAction();
        return;
    }
    PageTableView::keyPressEvent(event);
}

int ElementItemTableView::selectRowForMenuAt(const QPoint& viewportPoint)
{
    const int row = rowAt(viewportPoint.y());
    if (!selectionModel())
        return row;
    if (row < 0) {
        if (m_menuSelection == MenuSelection::ClickedRowAlone)
            clearSelection();
        return row;
    }
    if (m_menuSelection == MenuSelection::KeepingSelection && selectionModel()->isRowSelected(row, rootIndex()))
        return row;
    selectRow(row);
    return row;
}

void ElementItemTableView::contextMenuEvent(QContextMenuEvent* event)
{
    const QPoint point = viewport()->mapFrom(this, event->pos());
    selectRowForMenuAt(point);
    setFocus(Qt::MouseFocusReason);
    Q_EMIT menuWillOpen();
    if (m_menu)
        m_menu->popup(event->globalPos());
    event->accept();
}

void ElementItemTableView::mouseDoubleClickEvent(QMouseEvent* event)
{
    const int row = rowAt(event->position().toPoint().y());
    PageTableView::mouseDoubleClickEvent(event);
    if (row >= 0 && m_doubleClickAction)
        m_doubleClickAction(row);
}
