#pragma once

#include <QPointF>

namespace appkit {
class GradientTable;
class RasterPicture;
} // namespace appkit

// A wedge of a pie filled with a radial gradient from the pie's centre, its pixels computed one by
// one and antialiased at its edges as Qt's fill of the wedge's outline would be.
struct PieWedgePixels {
    // In the painter's coordinates; degrees counterclockwise from the positive x axis there.
    QPointF center;
    double radius = 0;
    double startAngle = 0;
    double stopAngle = 0;

    void fill(appkit::RasterPicture& picture, const appkit::GradientTable& colours) const;

    // The share of a pixel on the inner side of a straight edge, its centre `distance` inside
    // (negative: outside), the edge's normal of length 1 pointing inwards.
    static double coverageInside(double distance, const QPointF& normal);
};
