#pragma once

#include <QImage>
#include <QRect>
#include <QTransform>

#include <optional>

class QPainter;

namespace appkit {

// Pixels computed by our own code for an area of the image a painter draws on. Qt fills a shape
// of many rows by handing its rows to worker threads; for the many small shapes of a diagram,
// waking those threads costs more than the fill itself. Where the painter neither clips nor fades,
// the pixels go straight onto its image; otherwise onto a picture of their own, copied onto the
// image in one blit.
class RasterPicture {
public:
    // None unless the painter draws on an image, source over, and maps its coordinates onto the
    // image's pixels by moving and scaling alone, by the same amount along both axes (a mirror
    // image allowed).
    static std::optional<RasterPicture> forArea(QPainter& painter, const QRectF& area);

    // The image's pixels the area touches, in the image's own pixel coordinates.
    const QRect& pixels() const { return m_pixels; }
    // From the painter's coordinates to the image's pixel coordinates, and back.
    const QTransform& toPixels() const { return m_toPixels; }
    const QTransform& toPainter() const { return m_toPainter; }
    // Pixels of the painter's coordinates per unit.
    double scale() const { return m_scale; }

    // The pixels of row y from the left edge of pixels(), premultiplied; colours go over them
    // with rasterpixels::over.
    QRgb* row(int y) { return reinterpret_cast<QRgb*>(m_rows + (y - m_rowOrigin.y()) * m_bytesPerLine) + (m_pixels.left() - m_rowOrigin.x()); }

    // Brings the pixels onto the painter's image where they are not there yet.
    void drawInto(QPainter& painter) const;

private:
    RasterPicture(const QRect& pixels, const QTransform& toPixels, double scale);

    QImage m_picture;
    QRect m_pixels;
    QTransform m_toPixels;
    QTransform m_toPainter;
    double m_scale = 1;
    uchar* m_rows = nullptr;
    qsizetype m_bytesPerLine = 0;
    // The pixel the rows count from: the image's origin, or the picture's.
    QPoint m_rowOrigin;
};

namespace rasterpixels {

// The pixel scaled by a coverage from 0 to 1, as antialiased edges are.
QRgb covered(QRgb premultiplied, double coverage);

// The premultiplied colour laid over the pixel.
inline void over(QRgb& pixel, QRgb colour)
{
    const uint alpha = qAlpha(colour);
    if (alpha == 255 || pixel == 0) {
        pixel = colour;
        return;
    }
    const uint rest = 255 - alpha;
    const auto part = [rest](uint channel) { return (channel * rest + ((channel * rest) >> 8) + 0x80) >> 8; };
    pixel = qRgba(int(qRed(colour) + part(qRed(pixel))), int(qGreen(colour) + part(qGreen(pixel))), int(qBlue(colour) + part(qBlue(pixel))),
                  int(alpha + part(qAlpha(pixel))));
}

// The share of the pixel from x to x + 1 that lies between low and high.
double overlap(int x, double low, double high);

} // namespace rasterpixels

} // namespace appkit
