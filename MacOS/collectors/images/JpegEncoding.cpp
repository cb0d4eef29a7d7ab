#include "JpegEncoding.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>

namespace JpegEncoding {

namespace {

// JPEG knows no transparency: without this, transparent pixels would turn black.
QImage opaque(const QImage& image)
{
    if (!image.hasAlphaChannel())
        return image;
    QImage canvas(image.size(), QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    painter.drawImage(QRect(QPoint(0, 0), image.size()), image);
    return canvas;
}

} // namespace

QByteArray jpegData(const QImage& image)
{
    if (image.isNull())
        return {};
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    if (!writer.write(opaque(image)))
        return {};
    return data;
}

} // namespace JpegEncoding
