#include "TimelineDiagramScrollbarHandleLayer.h"
#include "ScrollbarDrawing.h"
#include "ScrollbarLayer.h"

TimelineDiagramScrollbarHandleLayer::TimelineDiagramScrollbarHandleLayer(QObject* parent) : appkit::Layer(parent)
{
    setNeedsDisplayOnBoundsChange(true);
    setNeedsDisplay();
}

QPointF TimelineDiagramScrollbarHandleLayer::pointInScrollbar(const QPointF& point) const
{
    return superlayer() ? convertPointToLayer(point, superlayer()) : point;
}

bool TimelineDiagramScrollbarHandleLayer::mouseDownAt(const QPointF& point)
{
    m_downMousePosition = pointInScrollbar(point);
    m_downLayerPosition = position();
    setNeedsDisplay();
    return true;
}

bool TimelineDiagramScrollbarHandleLayer::mouseDraggedAt(const QPointF& point)
{
    const auto x = float(pointInScrollbar(point).x() - m_downMousePosition.x() + m_downLayerPosition.x());
    if (auto* owner = dynamic_cast<ScrollbarPartsDelegate*>(delegate()))
        owner->handleMovedTo(*this, x);
    return true;
}

bool TimelineDiagramScrollbarHandleLayer::mouseEntered()
{
    setNeedsDisplay();
    return true;
}

bool TimelineDiagramScrollbarHandleLayer::mouseExited()
{
    setNeedsDisplay();
    return true;
}

bool TimelineDiagramScrollbarHandleLayer::mouseUp()
{
    setNeedsDisplay();
    return true;
}

void TimelineDiagramScrollbarHandleLayer::drawInContext(QPainter& painter)
{
    const QRectF b = bounds();
    scrollbardrawing::drawGlossyShape(painter, scrollbardrawing::capsule(b.adjusted(2, 1, -2, -1)), Qt::black, b,
                                      scrollbardrawing::capsule(b.adjusted(1, 0, -1, 0)));
}
