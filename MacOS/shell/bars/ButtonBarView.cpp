#include "ButtonBarView.h"

#include "Core/images/ImageSizeHelper.h"
#include "platform/appkit/FrameWatcher.h"
#include "platform/appkit/InterfaceImages.h"
#include "platform/foundation/Exception.h"

#include <QHelpEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <cmath>

ButtonBarView::ButtonBarView(QWidget* parent)
    : QWidget(parent)
    , m_backgroundImage(appkit::InterfaceImages::named("ButtonBarBackground"))
    , m_borderLineColor(0, 0, 0, 128)
    , m_sepImage(appkit::InterfaceImages::named("ButtonBarSeparator"))
    , m_pushOverlayColor(0, 0, 0, 26)
{
    setMouseTracking(true);
    connect(appkit::FrameWatcher::of(this), &appkit::FrameWatcher::frameChanged, this, &ButtonBarView::layout);
}

ButtonBarView::~ButtonBarView() = default;

void ButtonBarView::addButton(ButtonBarItem* item)
{
    insertButton(item, int(m_items.size()));
}

void ButtonBarView::insertButton(ButtonBarItem* item, int index)
{
    if (!item || m_items.contains(item))
        return;
    if (!item->parent())
        item->setParent(this);
    m_items.insert(std::clamp<qsizetype>(index, 0, m_items.size()), item);
    connect(item, &ButtonBarItem::enabledChanged, this, &ButtonBarView::layout);
    layout();
}

void ButtonBarView::removeButtonAtIndex(int index)
{
    if (index < 0 || index >= m_items.size())
        return;
    ButtonBarItem* item = m_items.takeAt(index);
    disconnect(item, nullptr, this, nullptr);
    if (item->parent() == this)
        item->deleteLater();
    layout();
}

void ButtonBarView::removeButton(ButtonBarItem* item)
{
    const qsizetype index = m_items.indexOf(item);
    if (index >= 0)
        removeButtonAtIndex(int(index));
}

void ButtonBarView::setDrawLeftBorder(bool draw)
{
    m_drawLeftBorder = draw;
    layout();
}

void ButtonBarView::setDrawBottomBorder(bool draw)
{
    m_drawBottomBorder = draw;
    layout();
}

void ButtonBarView::setDrawRightBorder(bool draw)
{
    m_drawRightBorder = draw;
    layout();
}

void ButtonBarView::setAutoWidth(bool autoWidth)
{
    m_autoWidth = autoWidth;
    layout();
}

int ButtonBarView::defaultHeight() const
{
    return int(m_backgroundImage.deviceIndependentSize().height() + (m_drawBottomBorder ? 1 : 0));
}

void ButtonBarView::layout()
{
    // The bottom border is the last line of the view; everything else sits above it.
    m_backgroundFrame = QRectF(0, 0, width(), height());
    if (m_drawLeftBorder)
        m_backgroundFrame.adjust(1, 0, 0, 0);
    if (m_drawRightBorder)
        m_backgroundFrame.adjust(0, 0, -1, 0);
    if (m_drawBottomBorder)
        m_backgroundFrame.adjust(0, 0, 0, -1);
    double x = m_backgroundFrame.x();
    for (ButtonBarItem* item : std::as_const(m_items)) {
        double width = emptyButtonWidth;
        if (!item->image().isNull()) {
            const QSizeF fitted = ImageSizeHelper::proportionallyScaleDownSize(item->image().deviceIndependentSize(),
                QSizeF(maximumImageWidth, m_backgroundFrame.height() - 4));
            item->setImageSize(fitted);
            width = float(fitted.width() + imagePadding + imagePadding);
        }
        item->setFrame(QRectF(x, m_backgroundFrame.y(), width, m_backgroundFrame.height()));
        x += width;
    }
    const float space = float(m_backgroundFrame.right() - x);
    if (m_autoWidth && space > 0)
        appkit::setFrameSize(this, QSize(int(std::lround(width() - space)), height()));
    else
        update();
}

ButtonBarItem* ButtonBarView::itemAt(const QPointF& point) const
{
    for (ButtonBarItem* item : m_items) {
        if (item->frame().contains(point))
            return item;
    }
    return nullptr;
}

bool ButtonBarView::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const ButtonBarItem* item = itemAt(help->pos());
        if (item && !item->toolTip().isEmpty())
            QToolTip::showText(help->globalPos(), item->toolTip(), this, item->frame().toAlignedRect());
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

void ButtonBarView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(m_backgroundFrame, m_backgroundImage);
    // Lines lie on pixel centres; smoothing keeps them one pixel wide.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(m_borderLineColor, 1));
    const double w = width();
    const double h = height();
    if (m_drawBottomBorder)
        painter.drawLine(QPointF(0, h - 0.5), QPointF(w, h - 0.5));
    if (m_drawLeftBorder)
        painter.drawLine(QPointF(0.5, 0.5), QPointF(0.5, h - 1));
    if (m_drawRightBorder)
        painter.drawLine(QPointF(w - 0.5, 0.5), QPointF(w - 0.5, h - 1));
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        const ButtonBarItem* item = m_items.at(i);
        const QRectF frame = item->frame();
        painter.drawImage(QPointF(frame.right() - 1, frame.y()), m_sepImage);
        if (m_pushingButton && m_indexMouseDown == i && m_indexUnderMouse == i)
            painter.fillRect(frame, m_pushOverlayColor);
        if (item->image().isNull())
            continue;
        const QSizeF size = item->imageSize();
        const QPointF origin(std::trunc(frame.x() + (frame.width() - size.width()) / 2), std::trunc(frame.y() + (frame.height() - size.height()) / 2));
        painter.setOpacity(item->enabled() ? 1.0 : 0.5);
        painter.drawImage(QRectF(origin, size), item->image());
        painter.setOpacity(1.0);
    }
}

void ButtonBarView::hover(qint64 index)
{
    if (index == m_indexUnderMouse)
        return;
    const qint64 old = std::exchange(m_indexUnderMouse, index);
    if (m_pushingButton && (index == m_indexMouseDown || old == m_indexMouseDown))
        update();
}

void ButtonBarView::mouseMoveEvent(QMouseEvent* event)
{
    const qsizetype index = m_items.indexOf(itemAt(event->position()));
    hover(index < 0 ? notFound : index);
}

void ButtonBarView::leaveEvent(QEvent*)
{
    hover(notFound);
}

void ButtonBarView::mousePressEvent(QMouseEvent* event)
{
    mouseMoveEvent(event);
    if (m_indexUnderMouse == notFound)
        return;
    ButtonBarItem* item = m_items.at(m_indexUnderMouse);
    if (!item->enabled())
        return;
    m_pushingButton = true;
    m_indexMouseDown = m_indexUnderMouse;
    update();
    if (QMenu* menu = item->menu()) {
        perform(item);
        connect(menu, &QMenu::aboutToHide, this, &ButtonBarView::endPress, Qt::SingleShotConnection);
        menu->popup(mapToGlobal(item->frame().bottomLeft().toPoint()));
    }
}

void ButtonBarView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_pushingButton || m_indexMouseDown == notFound)
        return;
    mouseMoveEvent(event);
    ButtonBarItem* item = m_items.value(m_indexMouseDown);
    const bool fires = item && m_indexUnderMouse == m_indexMouseDown && !item->menu();
    endPress();
    if (fires)
        perform(item);
}

void ButtonBarView::endPress()
{
    m_pushingButton = false;
    m_indexMouseDown = notFound;
    update();
}

void ButtonBarView::perform(ButtonBarItem* item)
{
    try {
        item->performAction();
    } catch (const foundation::Exception& exception) {
        error(QStringLiteral("error performing action on target %@: %@"), item->target(), exception.description());
    }
}

BottomBarView::BottomBarView(QWidget* parent)
    : QWidget(parent)
    , m_gradientTop(199, 199, 199)
    , m_gradientBottom(151, 151, 152)
    , m_topLineColor(111, 111, 111)
    , m_topLineShadowColor(218, 218, 218)
{
}

void BottomBarView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, m_gradientTop);
    gradient.setColorAt(1, m_gradientBottom);
    painter.fillRect(rect(), gradient);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(m_topLineColor);
    painter.drawLine(QPointF(0, 0.5), QPointF(width() - 0.5, 0.5));
    painter.setPen(m_topLineShadowColor);
    painter.drawLine(QPointF(0, 1.5), QPointF(width() - 0.5, 1.5));
}
