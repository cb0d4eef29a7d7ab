#pragma once

#include "AutoUpdatePreferenceViewController.h"
#include "MacOS/shell/views/ContainerView.h"
#include <QAction>
#include <QToolBar>
#include <QVariantAnimation>
#include "Core/logging/LoggingAdditions.h"
#include "MacOS/shell/neighbours/Neighbours.h"
#include "platform/appkit/WindowController.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <functional>

class DiaryDatabaseController;

namespace appkit {
class ViewController;
}

// The program's settings window: a toolbar of selectable items, one per pane, over a container
// that shows the chosen pane. The window remembers the last chosen pane across launches and
// takes the size of each pane, keeping its top edge.
class PreferenceWindowController : public appkit::WindowController, public LoggingAdditions, public DatabaseControllerInitializable {
    Q_OBJECT
public:
    // The standard default that remembers the chosen pane.
    static inline const QString selectedItemDefaultsKey = QStringLiteral("SelectedPreferenceItemIdentifier");

    static inline const QString pageConfigurationItemIdentifier = QStringLiteral("PageConfiguration");
    static inline const QString generalItemIdentifier = QStringLiteral("General");
    static inline const QString appearanceItemIdentifier = QStringLiteral("Appearance");
    static inline const QString databaseItemIdentifier = QStringLiteral("Database");
    static inline const QString autoUpdateItemIdentifier = QStringLiteral("AutoUpdate");

    static constexpr int resizeDurationMilliseconds = 200;

    Q_INVOKABLE explicit PreferenceWindowController(QObject* parent = nullptr);
    ~PreferenceWindowController() override;

    // The loaded store's controller; false without one.
    bool initWithDatabase(DiaryDatabaseController* databaseController) override;
    DiaryDatabaseController* databaseController() const { return m_databaseController; }

    QToolBar* toolbar() const { return m_toolbar; }
    ContainerView* container() const { return m_container; }
    // Every item can be the selected one, in toolbar order.
    QStringList toolbarSelectableItemIdentifiers() const;
    QAction* toolbarItem(const QString& identifier) const;
    QString selectedItemIdentifier() const;
    appkit::ViewController* currentPane() const;
    AutoUpdatePreferenceViewController* autoUpdatePreferenceViewController() const { return m_autoUpdatePreferenceViewController; }

    // Chooses the item as a click on it does.
    void selectItem(const QString& identifier);

    // Shows the controller's view, remembers the item and fits the window to the pane.
    void showView(appkit::ViewController* controller, QAction* item);

    // Resizing is animated unless turned off (tests).
    void setAnimatesResize(bool animates) { m_animatesResize = animates; }
    bool isResizing() const;

    void dispose() override;

protected:
    appkit::Window* loadWindow() override;
    void windowDidLoad() override;

private:
    // One pane of the window: its toolbar item and how its controller is made.
    struct Pane {
        QString identifier;
        QString labelKey;
        std::function<appkit::ViewController*()> makeController;
    };

    QList<Pane> panes();
    void addToolbarItem(const Pane& pane);
    void performItemAction(QAction* item);
    // The item of the remembered pane, else the page configuration's.
    QAction* initialItem() const;
    void resizeWindowTo(const QRect& frame);

    QPointer<QToolBar> m_toolbar;
    QPointer<QAction> m_pageConfigurationToolBarItem;
    QPointer<ContainerView> m_container;
    DiaryDatabaseController* m_databaseController = nullptr;
    QPointer<QAction> m_autoUpdateToolBarItem;
    QPointer<AutoUpdatePreferenceViewController> m_autoUpdatePreferenceViewController;
    QList<QPointer<QAction>> m_items;
    QList<std::function<appkit::ViewController*()>> m_factories;
    QPointer<QVariantAnimation> m_resizeAnimation;
    bool m_animatesResize = true;
    bool m_showingPane = false;
    bool m_disposed = false;
};
