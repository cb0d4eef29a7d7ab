#include "RasterPicture.h"

#include "layers/LayerDrawing.h"

#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace appkit {
namespace {

bool sameMagnitude(double a, double b)
{
    return std::abs(std::abs(a) - std::abs(b)) <= 1e-9 * std::max(std::abs(a), std::abs(b));
}

} // namespace

std::optional<RasterPicture> RasterPicture::forArea(const QPainter& painter, const QRectF& area)
{
    const QPaintEngine* engine = painter.paintEngine();
    const QPaintDevice* device = painter.device();
    if (!engine || engine->type() != QPaintEngine::Raster || !device || device->devType() != QInternal::Image)
        return std::nullopt;
    if (painter.compositionMode() != QPainter::CompositionMode_SourceOver)
        return std::nullopt;
    const QTransform toPixels = painter.deviceTransform();
    if (toPixels.type() > QTransform::TxScale || toPixels.m11() == 0 || !sameMagnitude(toPixels.m11(), toPixels.m22()))
        return std::nullopt;
    const QRect image(QPoint(0, 0), static_cast<const QImage*>(device)->size());
    const QRectF mapped = toPixels.mapRect(area.normalized());
    const QRect pixels = mapped.isEmpty() ? QRect() : mapped.toAlignedRect().intersected(image);
    return RasterPicture(pixels, toPixels, std::abs(toPixels.m11()));
}

RasterPicture::RasterPicture(const QRect& pixels, const QTransform& toPixels, double scale)
    : m_pixels(pixels)
    , m_toPixels(toPixels)
    , m_toPainter(toPixels.inverted())
    , m_scale(scale)
{
    if (!pixels.isEmpty()) {
        m_picture = QImage(pixels.size(), QImage::Format_ARGB32_Premultiplied);
        m_picture.fill(Qt::transparent);
    }
}

QRgb* RasterPicture::row(int y)
{
    return reinterpret_cast<QRgb*>(m_picture.scanLine(y - m_pixels.top()));
}

void RasterPicture::drawInto(QPainter& painter) const
{
    if (m_picture.isNull())
        return;
    painter.save();
    // Pixel for pixel: the world transform undoes the device's own scale, if any.
    const double ratio = painter.device()->devicePixelRatioF();
    painter.setWorldTransform(QTransform::fromScale(1 / ratio, 1 / ratio));
    drawImageInto(painter, QRectF(m_pixels), m_picture);
    painter.restore();
}

namespace rasterpixels {

QRgb covered(QRgb premultiplied, double coverage)
{
    if (coverage >= 1)
        return premultiplied;
    if (coverage <= 0)
        return 0;
    const int alpha = int(coverage * 255 + 0.5);
    const auto scaled = [alpha](int channel) {
        const int product = channel * alpha;
        return (product + (product >> 8) + 0x80) >> 8;
    };
    return qRgba(scaled(qRed(premultiplied)), scaled(qGreen(premultiplied)), scaled(qBlue(premultiplied)), scaled(qAlpha(premultiplied)));
}

double overlap(int x, double low, double high)
{
    return std::clamp(std::min(double(x) + 1, high) - std::max(double(x), low), 0.0, 1.0);
}

} // namespace rasterpixels

} // namespace appkit
