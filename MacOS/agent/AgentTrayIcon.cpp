#include "AgentTrayIcon.h"

#include "StatusItemDelegate.h"

#include "Core/logging/LocalizationAdditions.h"

#include <QPainter>
#include <QPainterPath>

AgentTrayIcon::AgentTrayIcon(StatusItemDelegate* delegate, QObject* parent)
    : QObject(parent)
    , m_delegate(delegate)
    , m_menu(std::make_unique<QMenu>())
{
    auto text = [this](const char* key) { return LocalizationAdditions::localizedStringForKey(this, QString::fromLatin1(key)); };
    QAction* diary = m_menu->addAction(text("OpenDiary"));
    diary->setObjectName(QStringLiteral("diary"));
    connect(diary, &QAction::triggered, this, [this] {
        if (m_delegate)
            m_delegate->statusItemClickedDiaryMenu();
    });
    QAction* preferences = m_menu->addAction(text("Preferences"));
    preferences->setObjectName(QStringLiteral("preferences"));
    connect(preferences, &QAction::triggered, this, [this] {
        if (m_delegate)
            m_delegate->statusItemClickedPreferencesMenu();
    });
    m_menu->addSeparator();
    QAction* quit = m_menu->addAction(text("Quit"));
    quit->setObjectName(QStringLiteral("quit"));
    connect(quit, &QAction::triggered, this, [this] {
        if (m_delegate)
            m_delegate->statusItemClickedQuitMenu();
    });

    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        log(QStringLiteral("the desktop shows no tray: the agent runs without an icon"));
        return;
    }
    m_trayIcon = new QSystemTrayIcon(icon(), this);
    m_trayIcon->setToolTip(QStringLiteral("Lorvendale"));
    m_trayIcon->setContextMenu(m_menu.get());
    m_trayIcon->show();
}

AgentTrayIcon::~AgentTrayIcon()
{
    dispose();
}

void AgentTrayIcon::dispose()
{
    m_delegate = nullptr;
    if (m_trayIcon) {
        m_trayIcon->hide();
        delete m_trayIcon.data();
    }
}

bool AgentTrayIcon::showWarning(const QString& title, const QString& text)
{
    if (!m_trayIcon || !m_trayIcon->supportsMessages())
        return false;
    m_trayIcon->showMessage(title, text, QSystemTrayIcon::Warning, 0);
    return true;
}

QIcon AgentTrayIcon::icon()
{
    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(60, 40, 20), 1.5));
    painter.setBrush(QColor(250, 245, 230));
    // Two pages meeting at the spine.
    QPainterPath left;
    left.moveTo(16, 9);
    left.cubicTo(12, 6, 6, 6, 3, 8);
    left.lineTo(3, 26);
    left.cubicTo(6, 24, 12, 24, 16, 27);
    left.closeSubpath();
    painter.drawPath(left);
    painter.drawPath(QTransform(-1, 0, 0, 1, 32, 0).map(left));
    painter.end();
    return QIcon(QPixmap::fromImage(image));
}
