#pragma once

#include "platform/foundation/PlaneGeometry.h"

#include <QString>

// The kit's geometry: the plane geometry of points, vectors and rectangles, and the text forms
// of points and rectangles that settings keep ("{x, y}" and "{{x, y}, {width, height}}").
class KSGeometryHelper : public foundation::PlaneGeometry {
public:
    KSGeometryHelper() = delete;

    // The first point of smallest distance; (0, 0) with a logged line for no points.
    static QPointF nearestPointInArray(const QList<QPointF>& points, QPointF point);

    static QString stringFromPoint(QPointF point);
    static QString stringFromRect(const QRectF& rect);
    // Lenient: the numbers are read in order, whatever stands between them; missing ones are 0.
    static QPointF pointFromString(const QString& text);
    static QRectF rectFromString(const QString& text);
};
