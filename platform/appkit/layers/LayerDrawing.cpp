#include "LayerDrawing.h"

#include <QPainter>

#include <cmath>

namespace appkit {

UprightPainting::UprightPainting(QPainter& painter, const QRectF& rect)
    : m_painter(painter)
{
    m_painter.save();
    m_painter.translate(0, rect.top() + rect.bottom());
    m_painter.scale(1, -1);
}

UprightPainting::~UprightPainting()
{
    m_painter.restore();
}

void drawImageUpright(QPainter& painter, const QRectF& target, const QImage& image)
{
    const UprightPainting upright(painter, target);
    drawImageInto(painter, target, image);
}

void drawImageInto(QPainter& painter, const QRectF& target, const QImage& image)
{
    const QTransform toDevice = painter.deviceTransform();
    const QSizeF onDevice = toDevice.mapRect(target).size();
    const bool pixelForPixel = toDevice.type() <= QTransform::TxScale && toDevice.m11() > 0 && toDevice.m22() > 0
                               && std::abs(onDevice.width() - image.width()) < 1e-6 && std::abs(onDevice.height() - image.height()) < 1e-6;
    const bool smooth = painter.testRenderHint(QPainter::SmoothPixmapTransform);
    if (pixelForPixel && smooth)
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(target, image);
    if (pixelForPixel && smooth)
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
}

} // namespace appkit
