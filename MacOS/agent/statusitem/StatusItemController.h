#pragma once

#include "Core/logging/LoggingAdditions.h"
#include "platform/foundation/Disposable.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <memory>

class ConfigurationNode;
class MenuBarViewController;
class QAction;
class QMenu;
class StatusItemDelegate;
class StatusItemPanel;
class StatusItemView;

// The agent's status item: the icon with a badge that counts the views waiting for the user,
// the tray's menu of plain commands, and the status panel with the views of the element kinds
// of the page layout that have one. The views follow the page layout.
class StatusItemController : public QObject, public LoggingAdditions, public foundation::Disposable {
    Q_OBJECT
    Q_PROPERTY(bool menuVisible READ menuVisible NOTIFY menuVisibleChanged)
public:
    static inline const QString generalNodeKey = QStringLiteral("General");
    static inline const QString showIconBadgeKey = QStringLiteral("ShowIconBadge");
    static inline const QString flashIconBadgeKey = QStringLiteral("FlashIconBadge");
    static constexpr std::chrono::milliseconds blinkInterval{500};

    // Without the tray the item keeps its icon and panel but shows nothing (tests).
    explicit StatusItemController(StatusItemDelegate* delegate, bool showInTray = true, QObject* parent = nullptr);
    ~StatusItemController() override;

    // The plain commands.
    void openDiary();
    void openPreferences();
    void quit();

    // Draws the icon afresh: the count of highlighted views in the badge.
    void updateIcon();
    void blink();
    // Makes, keeps, moves and drops views as the page layout says.
    void updateMenuBarViews();
    // Opens the status panel beside the item with the views; they go back when it closes.
    void popUpMenuOnStatusItem();
    void closeMenu();

    bool menuVisible() const { return m_menuVisible; }
    QList<MenuBarViewController*> menuBars() const;
    int highlightedCount() const;
    bool isBlinking() const { return m_blinkTimer.isActive(); }
    int blinkState() const { return m_blinkState; }
    QImage icon() const;

    QMenu* menu() const { return m_menu.get(); }
    StatusItemPanel* panel() const { return m_panel.get(); }
    StatusItemView* view() const { return m_view.get(); }
    // A warning in the item's balloon; false without a tray that shows one.
    bool showWarning(const QString& title, const QString& text);

    void dispose() override;

Q_SIGNALS:
    void menuVisibleChanged(bool visible);

private:
    void awakeFromNib();
    void generalValueChanged(const QString& property);
    void elementsValueChanged(const QString& property);
    bool generalFlag(const QString& key) const;
    MenuBarViewController* makeMenuBar(const QString& elementId);
    void forgetMenuBar(MenuBarViewController* controller);
    // Lends the panel the views of the layout, in its order.
    void fillPanel();
    void stopBlinking();
    void menuClosed();
    QAction* addCommand(const QString& key, const QString& name, void (StatusItemController::*action)());

    StatusItemDelegate* m_delegate;
    std::unique_ptr<ConfigurationNode> m_generalConfiguration;
    int m_blinkState = 0;
    QTimer m_blinkTimer;
    bool m_menuVisible = false;
    std::unique_ptr<QMenu> m_menu;
    std::unique_ptr<StatusItemPanel> m_panel;
    std::unique_ptr<StatusItemView> m_view;
    QPointer<ConfigurationNode> m_elementsConfiguration;
    QHash<QString, MenuBarViewController*> m_elementIdToMenuBarMap;
    QList<MenuBarViewController*> m_menuBars;
    bool m_disposed = false;
};
