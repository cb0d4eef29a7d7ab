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

std::optional<RasterPicture> RasterPicture::forArea(QPainter& painter, const QRectF& area)
{
    const QPaintEngine* engine = painter.paintEngine();
    QPaintDevice* device = painter.device();
    if (!engine || engine->type() != QPaintEngine::Raster || !device || device->devType() != QInternal::Image)
        return std::nullopt;
    if (painter.compositionMode() != QPainter::CompositionMode_SourceOver)
        return std::nullopt;
    const QTransform toPixels = painter.deviceTransform();
    if (toPixels.type() > QTransform::TxScale || toPixels.m11() == 0 || !sameMagnitude(toPixels.m11(), toPixels.m22()))
        return std::nullopt;
    auto* image = static_cast<QImage*>(device);
    const QRectF mapped = toPixels.mapRect(area.normalized());
    const QRect pixels = mapped.isEmpty() ? QRect() : mapped.toAlignedRect().intersected(QRect(QPoint(0, 0), image->size()));
    RasterPicture picture(pixels, toPixels, std::abs(toPixels.m11()));
    if (pixels.isEmpty())
        return picture;
    if (image->format() == QImage::Format_ARGB32_Premultiplied && !painter.hasClipping() && painter.opacity() >= 1) {
        // The painter draws straight into the image's memory too, without buffering: its
        // own bits, not a copy.
        picture.m_rows = const_cast<uchar*>(image->constBits());
        picture.m_bytesPerLine = image->bytesPerLine();
        picture.m_rowOrigin = QPoint(0, 0);
    } else {
        picture.m_picture = QImage(pixels.size(), QImage::Format_ARGB32_Premultiplied);
        picture.m_picture.fill(Qt::transparent);
        picture.m_rows = picture.m_picture.bits();
        picture.m_bytesPerLine = picture.m_picture.bytesPerLine();
        picture.m_rowOrigin = pixels.topLeft();
    }
    return picture;
}

RasterPicture::RasterPicture(const QRect& pixels, const QTransform& toPixels, double scale)
    : m_pixels(pixels)
    , m_toPixels(toPixels)
    , m_toPainter(toPixels.inverted())
    , m_scale(scale)
{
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
