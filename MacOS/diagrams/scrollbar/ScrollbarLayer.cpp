#include "ScrollbarLayer.h"
#include "ScrollbarDrawing.h"
#include "TimelineDiagramScrollbarButtonLayer.h"
#include "TimelineDiagramScrollbarHandleLayer.h"

#include "platform/appkit/layers/LayerTransaction.h"

#include <QPainter>

ScrollbarLayerDelegate::~ScrollbarLayerDelegate() = default;

ScrollbarPartsDelegate::~ScrollbarPartsDelegate() = default;

ScrollbarLayer::ScrollbarLayer(QObject* parent)
    : appkit::Layer(parent)
    , m_handle(new TimelineDiagramScrollbarHandleLayer)
    , m_left(new TimelineDiagramScrollbarButtonLayer)
    , m_right(new TimelineDiagramScrollbarButtonLayer)
{
    setNeedsDisplayOnBoundsChange(true);
    setNeedsDisplay();
    setShadowColor(QColor::fromRgbF(0, 0, 0, 1));
    setShadowRadius(10);
    setShadowOpacity(1);
    m_handle->setAnchorPoint(QPointF(0, 0));
    m_left->setAnchorPoint(QPointF(0, 0));
    m_left->setAlignment(TimelineDiagramScrollbarButtonLayer::Left);
    m_right->setAnchorPoint(QPointF(1, 0));
    m_right->setAlignment(TimelineDiagramScrollbarButtonLayer::Right);
    for (appkit::Layer* part : {static_cast<appkit::Layer*>(m_handle), static_cast<appkit::Layer*>(m_left), static_cast<appkit::Layer*>(m_right)}) {
        part->setDelegate(this);
        addSublayer(part);
    }
    setNeedsLayout();
}

ScrollbarLayer::~ScrollbarLayer() = default;

void ScrollbarLayer::setPageSize(float size)
{
    m_pageSize = size;
    calculate();
}

void ScrollbarLayer::setTotalSize(float size)
{
    m_totalSize = size;
    setNeedsLayout();
}

void ScrollbarLayer::setScrollPosition(float position)
{
    m_currentPosition = position;
    calculate();
}

void ScrollbarLayer::calculate()
{
    if (m_currentPosition < 0)
        m_currentPosition = 0;
    if (m_currentPosition > m_totalSize - m_pageSize)
        m_currentPosition = m_totalSize - m_pageSize;
    if (m_currentPosition < 0)
        m_currentPosition = 0;
    if (m_scrollbarDelegate)
        m_scrollbarDelegate->scrollbarChangedScrollPosition(*this, m_currentPosition);
    setNeedsLayout();
}

void ScrollbarLayer::handleMovedTo(TimelineDiagramScrollbarHandleLayer&, float x)
{
    setScrollPosition(m_totalSize * (x - m_movingAreaLeft) / m_movingAreaWidth);
}

void ScrollbarLayer::buttonClicked(appkit::Layer* button)
{
    const float step = m_stepSize != 0 ? m_stepSize : m_pageSize / 5;
    if (button && button == m_left)
        setScrollPosition(m_currentPosition - step);
    else if (button && button == m_right)
        setScrollPosition(m_currentPosition + step);
    else
        setScrollPosition(m_currentPosition);
}

bool ScrollbarLayer::mouseDownAt(const QPointF& point)
{
    if (point.x() > m_handle->position().x())
        setScrollPosition(m_currentPosition + m_pageSize);
    else
        setScrollPosition(m_currentPosition - m_pageSize);
    return true;
}

void ScrollbarLayer::layoutSublayers()
{
    const appkit::LayerTransaction::Scope transaction(appkit::LayerTransaction::withDuration(0));
    const QRectF b = bounds();
    const double w = b.width();
    const double h = b.height();
    const QRectF buttonBounds(0, 0, 2 * h, h);
    m_left->setBounds(buttonBounds);
    m_left->setPosition(QPointF(0, 0));
    m_right->setBounds(buttonBounds);
    m_right->setPosition(QPointF(w, 0));
    m_movingAreaLeft = float(-0.5 * h + buttonBounds.width() - 2);
    m_movingAreaWidth = float(w - m_movingAreaLeft - buttonBounds.width() + 0.5 * h + 2);
    if (m_totalSize > m_pageSize) {
        float width = m_pageSize / m_totalSize * m_movingAreaWidth;
        if (width < minimumHandleWidth) {
            m_movingAreaWidth -= minimumHandleWidth - width;
            width = minimumHandleWidth;
        }
        m_handle->setBounds(QRectF(0, 0, width, h));
        m_handle->setPosition(QPointF(m_movingAreaLeft + m_movingAreaWidth * m_currentPosition / m_totalSize, 0));
        m_handle->setHidden(false);
    } else {
        m_handle->setHidden(true);
    }
}

void ScrollbarLayer::drawInContext(QPainter& painter)
{
    const QRectF b = bounds();
    const QRectF track = b.adjusted(b.height() / 2, 0, -b.height() / 2, 0);
    painter.save();
    painter.fillRect(track.adjusted(0, 1, 0, -1), QColor::fromRgbF(0.5f, 0.5f, 0.5f, 0.5f));
    painter.setPen(QPen(scrollbardrawing::lightGray(), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(track);
    painter.restore();
}
