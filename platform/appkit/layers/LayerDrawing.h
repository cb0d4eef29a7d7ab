#pragma once

#include <QImage>
#include <QRectF>

class QPainter;

namespace appkit {

// Inside a layer the painter's y axis points up, which would draw text and images upside
// down. For the lifetime of this object the rectangle (the same numbers) is addressed with y
// pointing down, so Qt's text and image drawing come out the right way up.
class UprightPainting {
public:
    UprightPainting(QPainter& painter, const QRectF& rect);
    ~UprightPainting();
    UprightPainting(const UprightPainting&) = delete;
    UprightPainting& operator=(const UprightPainting&) = delete;

private:
    QPainter& m_painter;
};

// Draws the image the right way up into the rectangle of a painter whose y axis points up.
void drawImageUpright(QPainter& painter, const QRectF& target, const QImage& image);

// Draws the image into the rectangle; where that copies it pixel for pixel, without smoothing,
// which would change nothing there but makes Qt hand the copy to worker threads.
void drawImageInto(QPainter& painter, const QRectF& target, const QImage& image);

} // namespace appkit
