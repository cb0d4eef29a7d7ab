#pragma once

#include <QImage>
#include <QRect>
#include <QTransform>

#include <optional>

class QPainter;

namespace appkit {

// Pixels computed by our own code for an area of the image a painter draws on, then copied onto
// it in one plain blit. Qt fills a shape of many rows by handing its rows to worker threads; for
// the many small shapes of a diagram, waking those threads costs more than the fill itself.
class RasterPicture {
public:
    // None unless the painter draws on an image, source over, and maps its coordinates onto the
    // image's pixels by moving and scaling alone, by the same amount along both axes (a mirror
    // image allowed).
    static std::optional<RasterPicture> forArea(const QPainter& painter, const QRectF& area);

    // The image's pixels the area touches, in the image's own pixel coordinates.
    const QRect& pixels() const { return m_pixels; }
    // From the painter's coordinates to the image's pixel coordinates, and back.
    const QTransform& toPixels() const { return m_toPixels; }
    const QTransform& toPainter() const { return m_toPainter; }
    // Pixels of the painter's coordinates per unit.
    double scale() const { return m_scale; }

    // Row y of the image (within pixels()), premultiplied, transparent to begin with.
    QRgb* row(int y);

    // Copies the pixels onto the image as the painter composes them (its opacity and clip hold).
    void drawInto(QPainter& painter) const;

private:
    RasterPicture(const QRect& pixels, const QTransform& toPixels, double scale);

    QImage m_picture;
    QRect m_pixels;
    QTransform m_toPixels;
    QTransform m_toPainter;
    double m_scale = 1;
};

namespace rasterpixels {

// The pixel scaled by a coverage from 0 to 1, as antialiased edges are.
QRgb covered(QRgb premultiplied, double coverage);

// The share of the pixel from x to x + 1 that lies between low and high.
double overlap(int x, double low, double high);

} // namespace rasterpixels

} // namespace appkit
