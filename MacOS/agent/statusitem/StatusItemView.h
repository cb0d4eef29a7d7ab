#pragma once

#include "Core/logging/LoggingAdditions.h"
#include "platform/foundation/Disposable.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSystemTrayIcon>

#include <memory>

class QMenu;

namespace sys {
class TrayHostWatcher;
}

// The status item in the desktop's tray, where the desktop has one: it shows the icon, opens
// the status panel on a click and the plain commands on a right click. Without a tray it keeps
// the icon and shows it as soon as a tray comes (a panel that starts after the agent).
class StatusItemView : public QObject, public LoggingAdditions, public foundation::Disposable {
    Q_OBJECT
public:
    // The menu of plain commands stays the caller's.
    explicit StatusItemView(QMenu* commands, bool showInTray = true, QObject* parent = nullptr);
    ~StatusItemView() override;

    bool isShown() const { return m_trayIcon != nullptr; }
    QImage icon() const { return m_icon; }
    void setIcon(const QImage& icon);
    // Where the item is on the screen; empty when the tray does not tell.
    QRect geometry() const;

    // A warning in the item's balloon; false without a tray that shows one.
    bool showWarning(const QString& title, const QString& text);

    // Takes the item out of the tray.
    void dispose() override;

Q_SIGNALS:
    // A click on the item: the status panel opens.
    void clicked();
    // The desktop has no tray yet: the item waits for one.
    void waitingForTray();
    void shownInTray();

private:
    void showTrayIcon();

    QPointer<QMenu> m_commands;
    QImage m_icon;
    std::unique_ptr<sys::TrayHostWatcher> m_trayHost;
    QPointer<QSystemTrayIcon> m_trayIcon;
};
