#include "FlowImageLoader.h"
#include "FlowDiagramLayerImageLayer.h"

#include "platform/appkit/ImageDataCheck.h"

#include <QCoreApplication>
#include <QFile>
#include <QImageReader>
#include <QPointer>
#include <QPainter>
#include <QThreadPool>

#include <cmath>

namespace {

// Nothing larger is decoded, whatever the file claims.
constexpr qint64 largestSourcePixels = qint64(20000) * 20000;

} // namespace

QThreadPool& FlowImageLoader::pool()
{
    static QThreadPool threads;
    static const bool prepared = [] {
        threads.setMaxThreadCount(1);
        threads.setObjectName(QStringLiteral("FlowImageLoader"));
        // Pictures still waiting are not wanted once the program quits; the one being read is
        // finished before the application goes.
        if (QCoreApplication* application = QCoreApplication::instance()) {
            QObject::connect(application, &QCoreApplication::aboutToQuit, application, [] {
                threads.clear();
                threads.waitForDone();
            });
        }
        return true;
    }();
    Q_UNUSED(prepared);
    return threads;
}

QRectF FlowImageLoader::imageRectInLayer(const QSizeF& layerSize, const QSizeF& imageSize)
{
    const double w = layerSize.width();
    const double h = layerSize.height();
    const QRectF scaled = FlowDiagramLayerImageLayer::scaledRectInBounds(QRectF(0, h / 2, w, h / 2), imageSize);
    return QRectF(std::round(scaled.x()), std::round(h / 2), std::round(scaled.width()), std::round(scaled.height()));
}

FlowImagePicture FlowImageLoader::compose(const QString& path, const QSizeF& layerSize, double scale)
{
    FlowImagePicture result;
    if (path.isEmpty() || layerSize.isEmpty() || scale <= 0)
        return result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !appkit::ImageDataCheck::declaresNoMoreThanItHolds(file))
        return result;
    QImageReader reader(&file);
    reader.setAutoTransform(true);
    QSize source = reader.size();
    if (!source.isValid() || qint64(source.width()) * source.height() > largestSourcePixels)
        return result;
    if (reader.transformation() & QImageIOHandler::TransformationRotate90)
        source.transpose();
    const QRectF rect = imageRectInLayer(layerSize, QSizeF(source));
    if (rect.width() < 1 || rect.height() < 1)
        return result;
    const QSize pixels(std::max(1, int(std::lround(rect.width() * scale))), std::max(1, int(std::lround(rect.height() * scale))));
    // Decoders that can scale while they read (JPEG) never build the full-size image.
    reader.setScaledSize(reader.transformation() & QImageIOHandler::TransformationRotate90 ? pixels.transposed() : pixels);
    QImage image = reader.read();
    if (image.isNull())
        return result;
    if (image.size() != pixels)
        image = image.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);

    const QSize canvas(int(std::ceil(layerSize.width() * scale)), int(std::ceil(layerSize.height() * scale)));
    QImage picture(canvas, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    {
        QPainter painter(&picture);
        painter.scale(scale, scale);
        // The picture is seen with y pointing down: the image's bottom edge lies on the middle line.
        const double middle = layerSize.height() - rect.y();
        const QRectF upper(rect.x(), middle - rect.height(), rect.width(), rect.height());
        painter.drawImage(upper, image);
        QImage mirror = image.mirrored(false, true).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        {
            QPainter darken(&mirror);
            darken.setCompositionMode(QPainter::CompositionMode_SourceAtop);
            darken.fillRect(mirror.rect(), Qt::black);
            darken.setOpacity(0.5);
            darken.drawImage(mirror.rect(), image.mirrored(false, true));
        }
        painter.drawImage(QRectF(rect.x(), middle, rect.width(), rect.height()), mirror);
    }
    result.picture = picture;
    result.usedRect = QRectF(rect.x() / layerSize.width(), rect.y() / layerSize.height(), rect.width() / layerSize.width(),
                             rect.height() / layerSize.height());
    return result;
}

void FlowImageLoader::load(const QString& path, const QSizeF& layerSize, double scale, const Cancel& cancel, QObject* context,
                           std::function<void(const FlowImagePicture&)> done)
{
    QPointer<QObject> receiver(context);
    pool().start([path, layerSize, scale, cancel, receiver, done = std::move(done)] {
        if (cancel && cancel->load())
            return;
        const FlowImagePicture picture = compose(path, layerSize, scale);
        if (cancel && cancel->load())
            return;
        // Handed to the main thread, which alone may look whether the receiver is still there.
        QMetaObject::invokeMethod(QCoreApplication::instance(), [receiver, cancel, done, picture] {
            if (receiver && !(cancel && cancel->load()))
                done(picture);
        }, Qt::QueuedConnection);
    });
}
