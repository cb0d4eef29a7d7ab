#include "TimelineDiagramScrollbarButtonLayer.h"
#include "ScrollbarDrawing.h"
#include "ScrollbarLayer.h"

#include "kit/drawing/KSColorsHelper.h"

#include <QPainter>

TimelineDiagramScrollbarButtonLayer::TimelineDiagramScrollbarButtonLayer(QObject* parent) : appkit::Layer(parent)
{
    setNeedsDisplayOnBoundsChange(true);
    setNeedsDisplay();
}

TimelineDiagramScrollbarButtonLayer::~TimelineDiagramScrollbarButtonLayer() = default;

void TimelineDiagramScrollbarButtonLayer::setAlignment(int alignment)
{
    m_alignment = alignment;
    setNeedsDisplay();
}

bool TimelineDiagramScrollbarButtonLayer::mouseDownAt(const QPointF&)
{
    m_down = true;
    setNeedsDisplay();
    performClick();
    m_timer.reset();
    m_timer = DiagramTimers::shared()->repeat(firstRepeatDelay, [this] { timerTick(); });
    m_firstTick = true;
    return true;
}

void TimelineDiagramScrollbarButtonLayer::timerTick()
{
    if (!m_entered || !m_down) {
        m_timer.reset();
        return;
    }
    performClick();
    if (m_firstTick) {
        m_firstTick = false;
        m_timer = DiagramTimers::shared()->repeat(repeatInterval, [this] { timerTick(); });
    }
}

bool TimelineDiagramScrollbarButtonLayer::mouseDraggedAt(const QPointF& point)
{
    const bool inside = containsPoint(point);
    if (inside != m_entered) {
        m_entered = inside;
        setNeedsDisplay();
    }
    return true;
}

bool TimelineDiagramScrollbarButtonLayer::mouseUp()
{
    m_down = false;
    setNeedsDisplay();
    return true;
}

bool TimelineDiagramScrollbarButtonLayer::mouseEntered()
{
    m_entered = true;
    setNeedsDisplay();
    return true;
}

bool TimelineDiagramScrollbarButtonLayer::mouseExited()
{
    m_entered = false;
    setNeedsDisplay();
    return true;
}

void TimelineDiagramScrollbarButtonLayer::performClick()
{
    if (auto* owner = dynamic_cast<ScrollbarPartsDelegate*>(delegate()))
        owner->buttonClicked(this);
}

QPainterPath TimelineDiagramScrollbarButtonLayer::pathInRect(const QRectF& rect) const
{
    using scrollbardrawing::appendArc;
    const double x = rect.x();
    const double y = rect.y();
    const double w = rect.width();
    const double h = rect.height();
    const double r = h / 2;
    const double c = y + h / 2;
    QPainterPath path;
    if (m_alignment == Left) {
        path.moveTo(x + r, y + h);
        path.lineTo(x + w, y + h);
        appendArc(path, QPointF(x + w, c), r, 90, 180);
        path.lineTo(x + r, y);
        appendArc(path, QPointF(x + r, c), r, 270, -180);
    } else {
        path.moveTo(x, y + h);
        path.lineTo(x + w - r, y + h);
        appendArc(path, QPointF(x + w - r, c), r, 90, -180);
        path.lineTo(x, y);
        appendArc(path, QPointF(x, c), r, 270, 180);
    }
    path.closeSubpath();
    return path;
}

void TimelineDiagramScrollbarButtonLayer::drawInContext(QPainter& painter)
{
    const QRectF b = bounds();
    const double share = m_down ? 0.2 : m_entered ? 0.1 : 0;
    const QColor fill = KSColorsHelper::plattformColorBlendedWithColor(Qt::black, Qt::white, float(share));
    scrollbardrawing::drawGlossyShape(painter, pathInRect(b.adjusted(2, 1, -2, -1)), fill, b, pathInRect(b.adjusted(1, 0, -1, 0)));
    const double w = b.width();
    const double mid = b.height() / 2;
    QPainterPath arrow;
    if (m_alignment == Left) {
        arrow.moveTo(10, mid);
        arrow.lineTo(16, mid + 4);
        arrow.lineTo(16, mid - 4);
    } else {
        arrow.moveTo(w - 10, mid);
        arrow.lineTo(w - 16, mid + 4);
        arrow.lineTo(w - 16, mid - 4);
    }
    arrow.closeSubpath();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(arrow, scrollbardrawing::lightGray());
    painter.restore();
}
