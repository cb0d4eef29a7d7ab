#pragma once

#include "Core/logging/LoggingAdditions.h"
#include "platform/foundation/Disposable.h"

#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QSystemTrayIcon>

#include <memory>

class StatusItemDelegate;

// The agent's icon in the desktop's tray, where the desktop has one, with the status menu's
// three fixed commands.
class AgentTrayIcon : public QObject, public LoggingAdditions, public foundation::Disposable {
    Q_OBJECT
public:
    explicit AgentTrayIcon(StatusItemDelegate* delegate, QObject* parent = nullptr);
    ~AgentTrayIcon() override;

    QMenu* menu() const { return m_menu.get(); }
    bool isShown() const { return m_trayIcon != nullptr; }

    // The icon, drawn: an open book.
    static QIcon icon();

    // A warning in the icon's balloon; false without an icon to show it.
    bool showWarning(const QString& title, const QString& text);

    void dispose() override;

private:
    StatusItemDelegate* m_delegate;
    std::unique_ptr<QMenu> m_menu;
    QPointer<QSystemTrayIcon> m_trayIcon;
};
