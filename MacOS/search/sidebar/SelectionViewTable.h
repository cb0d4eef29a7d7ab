#pragma once

#include <QAbstractTableModel>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableView>

class SelectionViewController;
class SelectionViewRow;

// The table's rows as Qt asks for them: each row object is the one value of its line, and the
// controller answers what may be selected, dragged and dropped.
class SelectionViewTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit SelectionViewTableModel(SelectionViewController* controller, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column, const QModelIndex& parent) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column, const QModelIndex& parent) override;
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }
    Qt::DropActions supportedDragActions() const override { return Qt::MoveAction; }

    // The row a drop lands above: the row dropped on, or just after the last one.
    int proposedRow(int row, const QModelIndex& parent) const;
    void reload();

private:
    QPointer<SelectionViewController> m_controller;
};

// Hands the drawing of each line to its row, inset by 2 points, after painting the selection's
// gradient behind the selected one.
class SelectionViewCell : public QStyledItemDelegate {
    Q_OBJECT
public:
    SelectionViewCell(SelectionViewController* controller, QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    QPointer<SelectionViewController> m_controller;
};

// The sidebar's table of group and item rows: one column, no headers, at most one selected
// item row. Clicks that hit no row and clicks on title rows leave the selection as it is; a
// right click selects the row under the mouse before its menu opens.
class SelectionViewTable : public QTableView {
    Q_OBJECT
public:
    explicit SelectionViewTable(SelectionViewController* controller, QWidget* parent = nullptr);

    SelectionViewTableModel* tableModel() const { return m_model; }
    // Rebuilds the lines from the controller's rows, keeping no selection.
    void reloadData();
    // The selected line; -1 when none.
    int selectedRow() const;
    // Selects the line alone; -1 empties the selection.
    void selectRow(int row);
    // The line under a point of the viewport; -1 when none.
    int rowAtPoint(const QPoint& point) const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    // Delete and Backspace delete the selected item, after asking.
    void keyPressEvent(QKeyEvent* event) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index, const QEvent* event = nullptr) const override;

private:
    bool isSelectable(int row) const;

    QPointer<SelectionViewController> m_controller;
    SelectionViewTableModel* m_model;
};
