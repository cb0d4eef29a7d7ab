#include "ShadowViews.h"

#include <QPaintEvent>
#include <QPainter>

namespace {

QImage resourceImage(const char* name)
{
    return QImage(QStringLiteral(":/images/") + QLatin1String(name) + QStringLiteral(".png"));
}

} // namespace

LeftShadowView::LeftShadowView(QWidget* parent, const QRect& frame)
    : QWidget(parent)
    , m_image(resourceImage("BackgroundShadowLeft"))
    , m_cornerImage(resourceImage("BackgroundShadowTopLeft"))
{
    setFixedWidth(m_image.width());
    setGeometry(frame);
}

void LeftShadowView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    QRect dirty = event->rect();
    const int cornerHeight = m_cornerImage.height();
    if (dirty.top() < cornerHeight) {
        painter.drawImage(QPoint(0, 0), m_cornerImage);
        dirty.setTop(cornerHeight);
    }
    if (dirty.height() > 0)
        painter.drawImage(QRect(0, dirty.top(), width(), dirty.height()), m_image);
}

TopShadowView::TopShadowView(QWidget* parent, const QRect& frame)
    : QWidget(parent)
    , m_image(resourceImage("BackgroundShadowTop"))
    , m_cornerImage(resourceImage("BackgroundShadowTopLeft"))
{
    setFixedHeight(m_image.height());
    setGeometry(frame);
}

void TopShadowView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    QRect dirty = event->rect();
    const int cornerWidth = m_cornerImage.width();
    if (dirty.left() < cornerWidth) {
        painter.drawImage(QPoint(0, 0), m_cornerImage);
        dirty.setLeft(cornerWidth);
    }
    if (dirty.width() > 0)
        painter.drawImage(QRect(dirty.left(), 0, dirty.width(), height()), m_image);
}
