#include "SelectionViewTable.h"

#include "SelectionViewController.h"
#include "SelectionViewItemRows.h"
#include "SelectionViewRow.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QHeaderView>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

SelectionViewTableModel::SelectionViewTableModel(SelectionViewController* controller, QObject* parent)
    : QAbstractTableModel(parent)
    , m_controller(controller)
{
}

int SelectionViewTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || !m_controller ? 0 : m_controller->numberOfRows();
}

int SelectionViewTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 1;
}

QVariant SelectionViewTableModel::data(const QModelIndex& index, int role) const
{
    SelectionViewRow* row = m_controller && index.isValid() ? m_controller->rowAtIndex(index.row()) : nullptr;
    if (!row)
        return {};
    if (role == Qt::ToolTipRole && !row->toolTip().isEmpty())
        return row->toolTip();
    if (role == Qt::SizeHintRole)
        return QSize(-1, int(m_controller->heightOfRow(index.row())));
    return {};
}

Qt::ItemFlags SelectionViewTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsDropEnabled;
    if (m_controller && m_controller->tableViewShouldSelectRow(index.row()))
        flags |= Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
    return flags;
}

QStringList SelectionViewTableModel::mimeTypes() const
{
    return {SelectionViewItemRow::mimeTypeForPasteBoardType(SelectionViewDiagramRow::pasteBoardTypeName),
            SelectionViewItemRow::mimeTypeForPasteBoardType(SelectionViewSearchRow::pasteBoardTypeName),
            SelectionViewItemRow::mimeTypeForPasteBoardType(SelectionViewBookmarkRow::pasteBoardTypeName)};
}

QMimeData* SelectionViewTableModel::mimeData(const QModelIndexList& indexes) const
{
    QList<int> rows;
    for (const QModelIndex& index : indexes) {
        if (!rows.contains(index.row()))
            rows.append(index.row());
    }
    auto data = std::make_unique<QMimeData>();
    if (!m_controller || !m_controller->writeRowsWithIndexes(rows, *data))
        return nullptr;
    return data.release();
}

int SelectionViewTableModel::proposedRow(int row, const QModelIndex& parent) const
{
    if (row >= 0)
        return row;
    return parent.isValid() ? parent.row() : rowCount();
}

bool SelectionViewTableModel::canDropMimeData(const QMimeData* data, Qt::DropAction, int row, int, const QModelIndex& parent) const
{
    return m_controller && data && m_controller->validateDrop(*data, proposedRow(row, parent));
}

bool SelectionViewTableModel::dropMimeData(const QMimeData* data, Qt::DropAction, int row, int, const QModelIndex& parent)
{
    return m_controller && data && m_controller->acceptDrop(*data, proposedRow(row, parent));
}

void SelectionViewTableModel::reload()
{
    beginResetModel();
    endResetModel();
}

SelectionViewCell::SelectionViewCell(SelectionViewController* controller, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_controller(controller)
{
}

void SelectionViewCell::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    SelectionViewRow* row = m_controller ? m_controller->rowAtIndex(index.row()) : nullptr;
    if (!row)
        return;
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    painter->save();
    if (selected) {
        static const QColor gradientStart = QColor::fromRgbF(0.4705882f, 0.6431373f, 0.8627451f);
        static const QColor gradientEnd = QColor::fromRgbF(0.2078431f, 0.4039216f, 0.7254902f);
        const QRectF bounds = option.rect;
        QLinearGradient gradient(bounds.topLeft(), bounds.bottomLeft());
        gradient.setColorAt(0, gradientStart);
        gradient.setColorAt(1, gradientEnd);
        painter->fillRect(bounds, gradient);
        painter->setPen(gradientEnd);
        painter->drawLine(QPointF(bounds.left(), bounds.top() + 0.5), QPointF(bounds.right() + 1, bounds.top() + 0.5));
    }
    painter->restore();
    row->setHighlighted(selected);
    painter->save();
    row->drawWithFrame(*painter, QRectF(option.rect).adjusted(2, 2, -2, -2));
    painter->restore();
}

QSize SelectionViewCell::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QVariant hint = index.data(Qt::SizeHintRole);
    return hint.isValid() ? hint.toSize() : QStyledItemDelegate::sizeHint(option, index);
}

SelectionViewTable::SelectionViewTable(SelectionViewController* controller, QWidget* parent)
    : QTableView(parent)
    , m_controller(controller)
    , m_model(new SelectionViewTableModel(controller, controller))
{
    setObjectName(QStringLiteral("selectionTable"));
    setModel(m_model);
    setItemDelegate(new SelectionViewCell(controller, this));
    horizontalHeader()->hide();
    horizontalHeader()->setStretchLastSection(true);
    verticalHeader()->hide();
    setShowGrid(false);
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setFocusPolicy(Qt::StrongFocus);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    setDragDropOverwriteMode(false);
    QPalette colors = palette();
    colors.setColor(QPalette::Base, QColor::fromRgbF(0.871f, 0.894f, 0.918f));
    setPalette(colors);
    setAutoFillBackground(true);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (m_controller)
            m_controller->tableViewSelectionDidChange();
    });
}

void SelectionViewTable::reloadData()
{
    m_model->reload();
    for (int row = 0; row < m_model->rowCount(); ++row)
        setRowHeight(row, int(m_controller->heightOfRow(row)));
}

int SelectionViewTable::selectedRow() const
{
    const QModelIndexList rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void SelectionViewTable::selectRow(int row)
{
    if (row < 0 || row >= m_model->rowCount()) {
        selectionModel()->clearSelection();
        return;
    }
    const QModelIndex index = m_model->index(row, 0);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

int SelectionViewTable::rowAtPoint(const QPoint& point) const
{
    const QModelIndex index = indexAt(point);
    return index.isValid() ? index.row() : -1;
}

bool SelectionViewTable::isSelectable(int row) const
{
    return row >= 0 && m_controller && m_controller->tableViewShouldSelectRow(row);
}

void SelectionViewTable::mousePressEvent(QMouseEvent* event)
{
    // Below the last row a click would empty the selection: it is ignored.
    if (rowAtPoint(event->position().toPoint()) < 0)
        return;
    QTableView::mousePressEvent(event);
}

void SelectionViewTable::mouseReleaseEvent(QMouseEvent* event)
{
    if (rowAtPoint(event->position().toPoint()) < 0)
        return;
    QTableView::mouseReleaseEvent(event);
}

void SelectionViewTable::mouseDoubleClickEvent(QMouseEvent* event)
{
    const int row = rowAtPoint(event->position().toPoint());
    if (row < 0)
        return;
    QTableView::mouseDoubleClickEvent(event);
    if (m_controller)
        m_controller->doubleClick(row);
}

void SelectionViewTable::contextMenuEvent(QContextMenuEvent* event)
{
    const int row = rowAtPoint(event->pos());
    if (isSelectable(row))
        selectRow(row);
    QMenu* menu = m_controller ? m_controller->tableViewMenuForRow(row) : nullptr;
    if (menu && !menu->isEmpty())
        menu->popup(event->globalPos());
}

void SelectionViewTable::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete) {
        if (m_controller)
            m_controller->deleteSelectedItem();
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

QItemSelectionModel::SelectionFlags SelectionViewTable::selectionCommand(const QModelIndex& index, const QEvent* event) const
{
    // Title rows are never selected, and a click or key that reaches one keeps the selection.
    if (index.isValid() && !isSelectable(index.row()))
        return QItemSelectionModel::NoUpdate;
    return QTableView::selectionCommand(index, event);
}
