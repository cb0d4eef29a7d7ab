#include "ScrollbarDrawing.h"

#include <QPainter>

namespace scrollbardrawing {

QColor lightGray()
{
    return QColor::fromRgbF(0.8f, 0.8f, 0.8f, 1);
}

QPainterPath capsule(const QRectF& rect)
{
    QPainterPath path;
    const double radius = rect.height() / 2;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

void drawGlossyShape(QPainter& painter, const QPainterPath& shape, const QColor& fill, const QRectF& bounds, const QPainterPath& outline)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(shape, fill);
    painter.save();
    painter.setClipPath(shape, Qt::IntersectClip);
    painter.fillPath(capsule(bounds.translated(0, 0.6 * bounds.height())), QColor::fromRgbF(1, 1, 1, 0.2f));
    painter.restore();
    painter.setPen(QPen(lightGray(), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(outline);
    painter.restore();
}

void appendArc(QPainterPath& path, const QPointF& centre, double radius, double startDegrees, double sweepDegrees)
{
    // Qt counts its angles on a y axis that points down.
    path.arcTo(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius), -startDegrees, -sweepDegrees);
}

} // namespace scrollbardrawing
