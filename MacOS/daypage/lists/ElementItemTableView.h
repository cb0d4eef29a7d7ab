#pragma once

#include "MacOS/daypage/tables/PageTableView.h"

#include <QMenu>
#include <QPointer>

#include <functional>

// The item table of a list element view: the delete keys start the kind's deletion, a double
// click on a row opens it, and the context menu selects the clicked row first, in one of two
// ways.
class ElementItemTableView : public PageTableView {
    Q_OBJECT
public:
    enum class MenuSelection {
        // The clicked row becomes the only selection; a click beside the rows clears it.
        ClickedRowAlone,
        // A selection that holds the clicked row stays; a click beside the rows changes nothing.
        KeepingSelection,
    };

    explicit ElementItemTableView(MenuSelection menuSelection, QWidget* parent = nullptr);
    ~ElementItemTableView() override;

    QMenu* contextMenu() const { return m_menu; }
    void setContextMenu(QMenu* menu) { m_menu = menu; }

    // What the delete keys (backspace and forward delete) do.
    void setDeleteAction(std::function<void()> action) { m_deleteAction = std::move(action); }
    // What a double click on a row does, with that row.
    void setDoubleClickAction(std::function<void(int row)> action) { m_doubleClickAction = std::move(action); }

    bool hasSelection() const;
    // Selects the row under the point for the context menu, as the table's way says; the row
    // or -1.
    int selectRowForMenuAt(const QPoint& viewportPoint);

Q_SIGNALS:
    // The context menu is about to open over the table.
    void menuWillOpen();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    MenuSelection m_menuSelection;
    QPointer<QMenu> m_menu;
    std::function<void()> m_deleteAction;
    std::function<void(int)> m_doubleClickAction;
};
