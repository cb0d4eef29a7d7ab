#include "ShadowViews.h"

#include "platform/appkit/InterfaceImages.h"

#include <QPaintEvent>
#include <QPainter>

using appkit::InterfaceImages::named;

EdgeShadowView::EdgeShadowView(QWidget* parent, const QRect& frame, const char* imageName, Qt::Orientation along)
    : QWidget(parent)
    , m_image(named(imageName))
    , m_cornerImage(named("BackgroundShadowTopLeft"))
    , m_along(along)
{
    if (along == Qt::Vertical)
        setFixedWidth(m_image.width());
    else
        setFixedHeight(m_image.height());
    setGeometry(frame);
}

// The corner covers the start of the edge; the rest of what is dirty gets the stretched image.
void EdgeShadowView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    QRect dirty = event->rect();
    const bool vertical = m_along == Qt::Vertical;
    const int cornerLength = vertical ? m_cornerImage.height() : m_cornerImage.width();
    if ((vertical ? dirty.top() : dirty.left()) < cornerLength) {
        painter.drawImage(QPoint(0, 0), m_cornerImage);
        if (vertical)
            dirty.setTop(cornerLength);
        else
            dirty.setLeft(cornerLength);
    }
    if (dirty.isEmpty())
        return;
    const QRect stretched = vertical ? QRect(0, dirty.top(), width(), dirty.height()) : QRect(dirty.left(), 0, dirty.width(), height());
    painter.drawImage(stretched, m_image);
}

LeftShadowView::LeftShadowView(QWidget* parent, const QRect& frame)
    : EdgeShadowView(parent, frame, "BackgroundShadowLeft", Qt::Vertical)
{
}

TopShadowView::TopShadowView(QWidget* parent, const QRect& frame)
    : EdgeShadowView(parent, frame, "BackgroundShadowTop", Qt::Horizontal)
{
}
