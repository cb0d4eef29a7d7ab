#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <optional>

namespace foundation {

// The geometry of points, vectors, sizes and rectangles that drawings are made with. Points and
// vectors are QPointF. Results and steps typed float are computed in single precision on
// purpose: drawings made with them must come out the same wherever they are computed.
class PlaneGeometry {
public:
    PlaneGeometry() = delete;

    static float dotProductWithPoint(QPointF a, QPointF b);
    static QPointF addVector(QPointF a, QPointF b);
    static QPointF multipyVector(QPointF a, QPointF b);
    static QPointF scaleVector(QPointF vector, float factor);
    // The vector turned by a quarter, clockwise in y-up coordinates.
    static QPointF flipBy90Degrees(QPointF vector);
    static float length(QPointF vector);
    static QPointF normalize(QPointF vector);

    static float distanceOfPointToPoint(QPointF a, QPointF b);
    // The distance from the point to the segment from origin to destination; the largest float
    // when the segment has no length.
    static float distanceOfPointToLineOrigin(QPointF point, QPointF origin, QPointF destination);

    // The crossing point of the segments p1-p2 and p3-p4, or (0, 0) when they do not cross.
    static QPointF intersectLineStartPoint(QPointF p1, QPointF p2, QPointF p3, QPointF p4);
    static QPointF rotatePoint(QPointF point, QPointF centre, double degrees);
    // The angle of the ray in radians, from -pi to pi.
    static float angleOfRay(QPointF vector);

    // The first point of smallest distance; nothing for no points.
    static std::optional<QPointF> nearestPoint(const QList<QPointF>& points, QPointF point);
    static QRectF boundsOfPoints(const QList<QPointF>& points);
    static QPointF findNearestPointOnRectangle(QRectF rect, QPointF point);
    // True when the point lies in the rectangle, its maximum edges excluded.
    static bool pointInRect(QPointF point, QRectF rect);

    static QRectF roundRect(QRectF rect);
    static QRectF scaleRect(QRectF rect, float factor);
    // Scales the size up or down until it touches the target.
    static QSizeF proportionallyScaleSize(QSizeF size, QSizeF target);
    static QRectF centerRect(QRectF rect, QRectF bounds);
    // The size shrunk, never enlarged, to fit the bounds, centred in them.
    static QRectF fittedRectInBounds(QRectF bounds, QSizeF size);
    // The size scaled to touch the bounds, centred in them.
    static QRectF scaledRectInBounds(QRectF bounds, QSizeF size);
};

} // namespace foundation
