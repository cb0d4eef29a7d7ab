#include "KSCGContextPathHelper.h"

namespace {

// A quarter circle around the centre from the angle on, counter-clockwise in the path's own
// coordinates (angles measured toward positive y, in degrees).
void quarterArc(QPainterPath& path, QPointF centre, double radius, double fromDegrees)
{
    // A corner without radius is the corner itself.
    if (radius <= 0.0) {
        path.lineTo(centre);
        return;
    }
    path.arcTo(QRectF(centre.x() - radius, centre.y() - radius, 2.0 * radius, 2.0 * radius), -fromDegrees, -90.0);
}

} // namespace

void KSCGContextPathHelper::appendRoundRectPathInCGContext(QPainterPath& path, const QRectF& rect, float cornerRadius)
{
    const double radius = cornerRadius;
    path = QPainterPath();
    path.moveTo(rect.left() + radius, rect.top());
    quarterArc(path, QPointF(rect.right() - radius, rect.top() + radius), radius, 270.0);
    quarterArc(path, QPointF(rect.right() - radius, rect.bottom() - radius), radius, 0.0);
    quarterArc(path, QPointF(rect.left() + radius, rect.bottom() - radius), radius, 90.0);
    quarterArc(path, QPointF(rect.left() + radius, rect.top() + radius), radius, 180.0);
    path.closeSubpath();
}
