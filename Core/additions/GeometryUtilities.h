#pragma once

#include "platform/foundation/PlaneGeometry.h"

// The geometry of points, vectors, sizes and rectangles that the diagrams draw with.
class GeometryUtilities : public foundation::PlaneGeometry {
public:
    GeometryUtilities() = delete;

    // The first point of smallest distance; (0, 0) with a logged line for no points.
    static QPointF nearestPointInArray(const QList<QPointF>& points, QPointF point);
};
