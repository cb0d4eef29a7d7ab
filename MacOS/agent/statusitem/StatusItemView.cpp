#include "StatusItemView.h"

#include "StatusItemIcon.h"

#include "platform/system/TrayHostWatcher.h"

#include <QDBusConnection>
#include <QGuiApplication>
#include <QMenu>
#include <QPixmap>
#include <QSystemTrayIcon>

StatusItemView::StatusItemView(QMenu* commands, bool showInTray, QObject* parent)
    : QObject(parent)
    , m_commands(commands)
{
    if (!showInTray)
        return;
    // The program's own tray support settles on the kind of tray it finds at its first look,
    // so it is asked only once a tray is there.
    m_trayHost = std::make_unique<sys::TrayHostWatcher>(QDBusConnection::sessionBus(), QGuiApplication::platformName() == QLatin1String("xcb"));
    connect(m_trayHost.get(), &sys::TrayHostWatcher::trayAvailable, this, &StatusItemView::showTrayIcon);
    connect(m_trayHost.get(), &sys::TrayHostWatcher::noTrayYet, this, [this] {
        log(QStringLiteral("the desktop shows no tray yet: the icon appears when one starts"));
        Q_EMIT waitingForTray();
    });
    if (m_trayHost->hasXEmbedTray())
        showTrayIcon();
}

StatusItemView::~StatusItemView()
{
    dispose();
}

void StatusItemView::showTrayIcon()
{
    if (m_trayIcon)
        return;
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        log(QStringLiteral("a tray appeared that the agent cannot show its icon in"));
        return;
    }
    const QImage image = m_icon.isNull() ? StatusItemIcon::menuBarIcon(false) : m_icon;
    m_trayIcon = new QSystemTrayIcon(QIcon(QPixmap::fromImage(image)), this);
    m_trayIcon->setToolTip(QStringLiteral("Lorvendale"));
    // Trays that export menus over the bus drop widgets, so the tray's own menu keeps the
    // plain commands and the views live in the panel a click opens.
    m_trayIcon->setContextMenu(m_commands);
    connect(m_trayIcon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason != QSystemTrayIcon::Context)
            Q_EMIT clicked();
    });
    m_trayIcon->show();
    // From now on the tray support follows the tray itself, also when it starts again. The
    // watcher may be what called: it goes at the next turn.
    QMetaObject::invokeMethod(this, [this] { m_trayHost.reset(); }, Qt::QueuedConnection);
    Q_EMIT shownInTray();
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
    m_trayHost.reset();
    if (m_trayIcon) {
        m_trayIcon->hide();
        delete m_trayIcon.data();
    }
}
