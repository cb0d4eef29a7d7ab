#include "DefaultElementsConfigurationTableView.h"

#include "DefaultElementsConfigurationViewController.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>

DefaultElementsConfigurationTableView::DefaultElementsConfigurationTableView(DefaultElementsConfigurationViewController* controller, QWidget* parent)
    : QTableView(parent)
    , m_controller(controller)
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setDragEnabled(true);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDropIndicatorShown(false);
    setShowGrid(false);
    setAlternatingRowColors(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    verticalHeader()->hide();
    horizontalHeader()->hide();
}

void DefaultElementsConfigurationTableView::keyPressEvent(QKeyEvent* event)
{
    if (m_controller && (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete)) {
        m_controller->removeElement();
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void DefaultElementsConfigurationTableView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Empty space too: without a selected row the controller beeps. The row double-clicked is
    // the selected one, as its first click made it.
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid())
        clearSelection();
    else if (!selectionModel()->isRowSelected(index.row(), QModelIndex()) || selectionModel()->selectedRows().size() > 1)
        selectRow(index.row());
    if (m_controller)
        m_controller->tableDoubleClick();
    event->accept();
}

void DefaultElementsConfigurationTableView::startDrag(Qt::DropActions)
{
    if (!m_controller || !selectionModel())
        return;
    QList<int> rows;
    for (const QModelIndex& index : selectionModel()->selectedRows())
        rows.append(index.row());
    auto contents = std::make_unique<QMimeData>();
    if (rows.isEmpty() || !m_controller->writeRowsWithIndexes(rows, *contents))
        return;
    auto* drag = new QDrag(this);
    drag->setMimeData(contents.release());
    drag->exec(Qt::MoveAction, Qt::MoveAction);
}

int DefaultElementsConfigurationTableView::dropRowAt(const QPoint& point) const
{
    const QModelIndex index = indexAt(point);
    if (!index.isValid())
        return model() ? model()->rowCount() : 0;
    const QRect row = visualRect(index);
    return point.y() > row.center().y() ? index.row() + 1 : index.row();
}

void DefaultElementsConfigurationTableView::dragEnterEvent(QDragEnterEvent* event)
{
    if (!m_controller || !m_controller->validateDrop(*event->mimeData())) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
    m_dropRow = dropRowAt(event->position().toPoint());
    viewport()->update();
}

void DefaultElementsConfigurationTableView::dragMoveEvent(QDragMoveEvent* event)
{
    if (!m_controller || !m_controller->validateDrop(*event->mimeData())) {
        event->ignore();
        m_dropRow = -1;
    } else {
        event->setDropAction(Qt::MoveAction);
        event->accept();
        m_dropRow = dropRowAt(event->position().toPoint());
    }
    viewport()->update();
}

void DefaultElementsConfigurationTableView::dragLeaveEvent(QDragLeaveEvent* event)
{
    m_dropRow = -1;
    viewport()->update();
    event->accept();
}

void DefaultElementsConfigurationTableView::dropEvent(QDropEvent* event)
{
    const int row = dropRowAt(event->position().toPoint());
    m_dropRow = -1;
    viewport()->update();
    if (m_controller && m_controller->acceptDrop(*event->mimeData(), row)) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void DefaultElementsConfigurationTableView::paintEvent(QPaintEvent* event)
{
    QTableView::paintEvent(event);
    if (m_dropRow < 0 || !model())
        return;
    const int rows = model()->rowCount();
    int y = 0;
    if (rows > 0) {
        const QRect last = visualRect(model()->index(std::min(m_dropRow, rows - 1), 0));
        y = m_dropRow >= rows ? last.bottom() : last.top();
    }
    QPainter painter(viewport());
    painter.fillRect(QRect(0, y - 1, viewport()->width(), 2), palette().color(QPalette::Highlight));
}
