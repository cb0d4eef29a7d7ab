#include "StatusItemPanel.h"

#include "Core/logging/LocalizationAdditions.h"

#include <QCursor>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

constexpr int panelWidth = 280;
constexpr int gapToItem = 4;

} // namespace

StatusItemPanel::StatusItemPanel(QWidget* parent)
    : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint)
    , m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("StatusItemPanel"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFixedWidth(panelWidth);
    m_layout->setContentsMargins(6, 6, 6, 6);
    m_layout->setSpacing(2);
    m_layout->setSizeConstraint(QLayout::SetFixedSize);
    m_openButton = addCommand(QStringLiteral("OpenDiary"), QStringLiteral("diary"));
    m_preferencesButton = addCommand(QStringLiteral("Preferences"), QStringLiteral("preferences"));
    m_quitButton = addCommand(QStringLiteral("Quit"), QStringLiteral("quit"));
}

StatusItemPanel::~StatusItemPanel()
{
    removeItems();
}

QPushButton* StatusItemPanel::addCommand(const QString& key, const QString& name)
{
    const QString title = LocalizationAdditions::localizedStringForKey(this, key).replace(QStringLiteral("%@"), QStringLiteral("Lorvendale"));
    auto* button = new QPushButton(title, this);
    button->setObjectName(name);
    button->setFlat(true);
    button->setStyleSheet(QStringLiteral("text-align: left; padding: 3px 8px;"));
    m_layout->addWidget(button);
    return button;
}

void StatusItemPanel::addItem(const QString& title, QWidget* view)
{
    Item item;
    auto* separator = new QFrame(this);
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);
    m_layout->addWidget(separator);
    item.separator = separator;
    auto* label = new QLabel(title, this);
    label->setObjectName(QStringLiteral("title"));
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    label->setContentsMargins(8, 2, 8, 0);
    m_layout->addWidget(label);
    item.title = label;
    if (view) {
        view->setParent(this);
        m_layout->addWidget(view);
        view->show();
        item.view = view;
    }
    m_items.append(item);
}

void StatusItemPanel::removeItems()
{
    for (const Item& item : std::as_const(m_items)) {
        if (item.view) {
            m_layout->removeWidget(item.view);
            item.view->hide();
            item.view->setParent(nullptr);
        }
        delete item.title.data();
        delete item.separator.data();
    }
    m_items.clear();
}

void StatusItemPanel::popUp(const QRect& anchor)
{
    adjustSize();
    const QRect item = anchor.isValid() ? anchor : QRect(QCursor::pos(), QSize(1, 1));
    QScreen* screen = QGuiApplication::screenAt(item.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(QPoint(0, 0), size());
    // Below the item when there is room, as a menu of a bar at the top; above it otherwise.
    QPoint origin(item.left(), item.bottom() + gapToItem);
    if (origin.y() + height() > area.bottom())
        origin.setY(item.top() - gapToItem - height());
    origin.setX(std::clamp(origin.x(), area.left(), std::max(area.left(), area.right() - width())));
    origin.setY(std::clamp(origin.y(), area.top(), std::max(area.top(), area.bottom() - height())));
    move(origin);
    show();
    raise();
    activateWindow();
}

void StatusItemPanel::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    Q_EMIT closed();
}

void StatusItemPanel::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}
