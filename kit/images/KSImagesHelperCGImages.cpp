#include "KSImagesHelper.h"

#include "KSBitmapContext.h"

#include "kit/resources/KSBundlesHelper.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>

namespace {

QImage decoded(const QByteArray& data, const char* format)
{
    if (data.isEmpty())
        return {};
    QBuffer buffer;
    buffer.setData(data);
    QImageReader reader(&buffer, format);
    return reader.read();
}

QByteArray encoded(const QImage& image, const char* format)
{
    if (image.isNull())
        return {};
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (!writer.write(image))
        return {};
    return data;
}

} // namespace

QImage KSImagesHelper::createImageRefFromFileName(const QString& fileName)
{
    const QString path = KSBundlesHelper::pathForResourceFileName(fileName);
    return path.isEmpty() ? QImage() : createImageRefFromFile(path);
}

QImage KSImagesHelper::createImageRefFromFile(const QString& path)
{
    if (path.endsWith(QLatin1String("png")))
        return QImage(path, "PNG");
    if (path.endsWith(QLatin1String("jpg")))
        return QImage(path, "JPEG");
    return {};
}

QImage KSImagesHelper::createImageRefFromData(const QByteArray& data)
{
    return decoded(data, nullptr);
}

QImage KSImagesHelper::createImageRefFromJPGData(const QByteArray& data)
{
    return decoded(data, "JPEG");
}

QImage KSImagesHelper::createImageRefFromPNGData(const QByteArray& data)
{
    return decoded(data, "PNG");
}

QImage KSImagesHelper::createImageRefFromPlattformImage(const appkit::Image& image)
{
    KSBitmapContext context(image.size());
    context.painter().setCompositionMode(QPainter::CompositionMode_Source);
    image.draw(context.painter(), QRectF(QPointF(0, 0), QSizeF(context.size())));
    return context.takeImage();
}

QByteArray KSImagesHelper::pngDataFromCGImageRef(const QImage& image)
{
    return encoded(image, "PNG");
}

QByteArray KSImagesHelper::jpegDataFromCGImageRef(const QImage& image)
{
    return encoded(image, "JPEG");
}
