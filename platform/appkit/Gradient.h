#pragma once

#include <QColor>
#include <QGradientStops>
#include <QPointF>
#include <QRectF>

class QPainter;
class QPainterPath;

namespace appkit {

class RasterPicture;

// A run of colours at locations from 0 to 1, drawn along a direction across a rectangle or a
// path. Angles are degrees counterclockwise from the positive x axis in the painter's own
// coordinates, so with the y axis pointing up 90 runs from the bottom edge to the top edge.
class Gradient {
public:
    Gradient(const QColor& start, const QColor& end);
    // Locations outside 0 to 1 are moved to the nearest end; the stops are kept in order.
    explicit Gradient(QGradientStops stops);

    const QGradientStops& stops() const { return m_stops; }

    // The gradient fills the rectangle: its first colour where the direction enters the
    // rectangle (at a corner or an edge), its last where it leaves. On images the pixels are
    // our own, to within a step of colour of Qt's.
    void drawInRect(QPainter& painter, const QRectF& rect, double angle) const;
    // The same across the path's bounds, filling only the path.
    void drawInPath(QPainter& painter, const QPainterPath& path, double angle) const;

    // Where the gradient starts and ends for the rectangle and the angle.
    static std::pair<QPointF, QPointF> axis(const QRectF& rect, double angle);

private:
    // The rectangle's pixels computed one by one, antialiased at its edges.
    void fillPixels(RasterPicture& picture, const QRectF& rect, double angle) const;

    QGradientStops m_stops;
};

} // namespace appkit
