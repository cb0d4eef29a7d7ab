#pragma once

#include <QTableView>

class DefaultElementsConfigurationViewController;

// The page layout list: the delete keys remove the selected kinds, a double click opens the
// settings, and rows are reordered by dragging them within the list.
class DefaultElementsConfigurationTableView : public QTableView {
    Q_OBJECT
public:
    explicit DefaultElementsConfigurationTableView(DefaultElementsConfigurationViewController* controller, QWidget* parent = nullptr);

    // The row a drop at the point (in the viewport) goes above: between rows by the nearer
    // edge, after the last row below it.
    int dropRowAt(const QPoint& point) const;
    // While a drag is over the list: the row it would go above; -1 otherwise.
    int currentDropRow() const { return m_dropRow; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The controller owns the view the list is part of, so it outlives the list.
    DefaultElementsConfigurationViewController* m_controller;
    int m_dropRow = -1;
};
