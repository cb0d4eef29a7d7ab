#pragma once

#include <QImage>
#include <QObject>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

class QThreadPool;

// What an image layer of a flow shows of its file: the image scaled into the upper half of the
// layer and standing on its middle line, with its mirror image at half brightness below.
struct FlowImagePicture {
    // The whole layer at the scale; null when the file could not be read.
    QImage picture;
    // Where the image lies, as fractions of the layer's bounds (y up).
    QRectF usedRect;
};

// Reads and scales the pictures of a flow's images off the main thread, one at a time, at the
// size they are shown. Files are outside input: one that is no image, or one too large to
// decode, gives a null picture.
class FlowImageLoader {
public:
    // Set to stop a load that has not started yet.
    using Cancel = std::shared_ptr<std::atomic_bool>;

    // The picture is made on the loader's thread and handed to `done` on the main thread,
    // unless the context went first or the load was cancelled.
    static void load(const QString& path, const QSizeF& layerSize, double scale, const Cancel& cancel, QObject* context,
                     std::function<void(const FlowImagePicture&)> done);
    // The same, made on the calling thread.
    static FlowImagePicture compose(const QString& path, const QSizeF& layerSize, double scale);
    // Where an image of the pixel size stands in a layer of the size (y up), rounded to whole points.
    static QRectF imageRectInLayer(const QSizeF& layerSize, const QSizeF& imageSize);

    // The loader's thread; tests wait on it.
    static QThreadPool& pool();
};
