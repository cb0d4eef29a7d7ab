#pragma once

#include "Core/logging/LoggingAdditions.h"
#include "platform/appkit/Window.h"

#include <QKeySequence>
#include <QMap>
#include <QPointer>

#include <functional>

class MainWindowController;
class QAction;
class QMenu;
class QMenuBar;
class QToolBar;

namespace appkit {
class SegmentedControl;
}

// The main window: the menu bar (the program's menus and the window's own), the toolbar with
// the day navigation and the search field, and the controller's split view below. Its menu
// items print, export, import and move between days through the controller's helpers.
class MainWindow : public appkit::Window, public LoggingAdditions {
    Q_OBJECT
public:
    enum class Item {
        Export,
        ExportPlainText,
        Import,
        ImportMacJournal,
        Print,
        Undo,
        Redo,
        Cut,
        Copy,
        Paste,
        SelectAll,
        Find,
        DeleteDayContents,
        ShowPreviousDay,
        ShowToday,
        ShowNextDay,
        SelectDate
    };

    explicit MainWindow(MainWindowController* controller);
    ~MainWindow() override;

    MainWindowController* controller() const { return m_controller; }
    QMenuBar* menuBar() const { return m_menuBar; }
    QToolBar* toolbar() const { return m_toolbar; }
    appkit::SegmentedControl* navigationSegmentedControl() const { return m_navigationSegmentedControl; }
    QAction* action(Item item) const { return m_actions.value(item); }
    // The area below the toolbar, for the controller's split view.
    QWidget* bodyView() const { return m_body; }
    // The space that pushes the search field to the toolbar's right end; other controls go
    // before it.
    QAction* flexibleSpaceItem() const { return m_flexibleSpaceItem; }

    void exportPlainText();
    void exportArchive();
    void navigationAction();
    void showPreviousDay();
    void showNextDay();
    void showToday();
    void selectDate();
    void importArchive();
    void importMacJournal();
    void printContentView();
    bool validateMenuItem(Item item) const;

Q_SIGNALS:
    // The user closed the window.
    void closedByUser();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    void showProgramMenus();
    QAction* addItem(QMenu* menu, Item item, const QString& key, std::function<void()> perform, const QKeySequence& shortcut = {});
    void validate(QMenu* menu);
    void enableForShortcuts(QMenu* menu);
    void undo();
    void redo();
    void beginDiarySheet(const QString& className);
    void moveDays(int days);

    QPointer<MainWindowController> m_controller;
    QMenuBar* m_menuBar;
    QToolBar* m_toolbar;
    appkit::SegmentedControl* m_navigationSegmentedControl;
    QWidget* m_body;
    QAction* m_flexibleSpaceItem = nullptr;
    QList<QMenu*> m_windowMenus;
    QMap<Item, QAction*> m_actions;
};
