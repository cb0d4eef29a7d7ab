#include "StatusItemView.h"

#include "StatusItemIcon.h"

#include <QMenu>
#include <QPixmap>
#include <QSystemTrayIcon>

StatusItemView::StatusItemView(QMenu* commands, bool showInTray, QObject* parent)
    : QObject(parent)
{
    if (!showInTray)
        return;
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        log(QStringLiteral("the desktop shows no tray: the agent runs without an icon"));
        return;
    }
    m_trayIcon = new QSystemTrayIcon(QIcon(QPixmap::fromImage(StatusItemIcon::menuBarIcon(false))), this);
    m_trayIcon->setToolTip(QStringLiteral("Lorvendale"));
    // Trays that export menus over the bus drop widgets, so the tray's own menu keeps the
    // plain commands and the views live in the panel a click opens.
    m_trayIcon->setContextMenu(commands);
    connect(m_trayIcon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason != QSystemTrayIcon::Context)
            Q_EMIT clicked();
    });
    m_trayIcon->show();
}

StatusItemView::~StatusItemView()
{
    dispose();
}

void StatusItemView::setIcon(const QImage& icon)
{
    m_icon = icon;
    if (m_trayIcon)
        m_trayIcon->setIcon(QIcon(QPixmap::fromImage(icon)));
}

QRect StatusItemView::geometry() const
{
    return m_trayIcon ? m_trayIcon->geometry() : QRect();
}

bool StatusItemView::showWarning(const QString& title, const QString& text)
{
    if (!m_trayIcon || !m_trayIcon->supportsMessages())
        return false;
    m_trayIcon->showMessage(title, text, QSystemTrayIcon::Warning, 0);
    return true;
}

void StatusItemView::dispose()
{
    if (m_trayIcon) {
        m_trayIcon->hide();
        delete m_trayIcon.data();
    }
}
