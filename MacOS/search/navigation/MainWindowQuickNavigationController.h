#pragma once

#include "QuickNavigationToolbarItem.h"

#include "Core/logging/LoggingAdditions.h"
#include "MacOS/shell/mainwindow/MainWindowDayNavigation.h"
#include "platform/foundation/Disposable.h"

#include <QHash>
#include <QImage>
#include <QObject>
#include <QPointer>

#include <optional>

class ElementInfo;
class QAction;
class QMenu;

namespace appkit {
class SegmentedControl;
}

// Keeps the main window's navigation in step with what its content area shows: the toolbar's
// pull-down lists the element kinds of the page layout while a page shows a day, and jumps to
// the chosen kind's box; the previous-day and next-day segments are enabled while the page
// allows stepping between days. The today segment is never disabled here.
class MainWindowQuickNavigationController : public MainWindowDayNavigation, public foundation::Disposable, public LoggingAdditions {
    Q_OBJECT
public:
    enum Segment { PreviousDay = 0, Today = 1, NextDay = 2 };

    Q_INVOKABLE explicit MainWindowQuickNavigationController(QObject* parent = nullptr);
    ~MainWindowQuickNavigationController() override;

    // Puts the pull-down into the window's toolbar and takes over its day segments.
    void awakeInMainWindow(MainWindowController* controller, MainWindow* window) override;
    void dispose() override;

    void setCurrentController(appkit::ViewController* controller) override;

    void updateNavigationButtons();
    void emptyMenu();
    void fillMenu();
    // The action of every kind in the menu: the kind is the one at the item's tag.
    void quickNavigationItemSelected(QAction* item);

    QuickNavigationToolbarItem* switchToCategoryToolbarItem() const { return m_switchToCategoryToolbarItem; }
    QMenu* menu() const;
    QAction* quickNavigationTopMenuItem() const { return m_quickNavigationTopMenuItem; }
    // The kinds of the menu, in menu order; none while the menu is empty.
    const std::optional<QList<const ElementInfo*>>& quickNavigationElements() const { return m_quickNavigationElements; }
    // The menu images by kind identifier; a null image for a kind that has none.
    const QHash<QString, QImage>& icons() const { return m_icons; }
    // A menu item's tag: its kind's place in the menu.
    static int tagOf(const QAction* item);

private:
    void currentDayChanged();
    void removeKindItems();
    QImage iconFor(const ElementInfo& kind);

    QMetaObject::Connection m_currentDayObservation;
    std::optional<QList<const ElementInfo*>> m_quickNavigationElements;
    bool m_awaked = false;
    bool m_disposed = false;
    QHash<QString, QImage> m_icons;
    QPointer<QuickNavigationToolbarItem> m_switchToCategoryToolbarItem;
    QPointer<QAction> m_quickNavigationTopMenuItem;
    QPointer<MainWindowController> m_mainWindowController;
    QPointer<appkit::SegmentedControl> m_navigationSegmentedControl;
};
