#include "PictureThumbnail.h"

#include "JpegEncoding.h"

#include "Core/images/ImageSizeHelper.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>
#include <cmath>

QSize PictureThumbnail::thumbnailSize(QSize pictureSize)
{
    if (pictureSize.width() <= box.width() && pictureSize.height() <= box.height())
        return pictureSize;
    const QSizeF fitted = ImageSizeHelper::proportionallyScaleSize(QSizeF(pictureSize), box);
    return {std::max(1, int(std::lround(fitted.width()))), std::max(1, int(std::lround(fitted.height())))};
}

QImage PictureThumbnail::shrunk(const QImage& picture)
{
    const QSize size = thumbnailSize(picture.size());
    if (size == picture.size())
        return picture;
    return picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QByteArray PictureThumbnail::fromImage(const QImage& picture)
{
    return JpegEncoding::jpegData(shrunk(picture));
}

QImage PictureThumbnail::readShrunk(QIODevice* device, const QByteArray& format, QString* reason)
{
    device->seek(0);
    QImageReader reader(device, format);
    reader.setAllocationLimit(decodingLimitMegabytes);
    reader.setAutoTransform(true);
    // The reader scales before it turns the picture upright.
    const bool turned = reader.transformation().testFlag(QImageIOHandler::TransformationRotate90);
    const QSize storedSize = reader.size();
    if (storedSize.isValid()) {
        const QSize uprightSize = turned ? storedSize.transposed() : storedSize;
        const QSize previewSize = thumbnailSize(uprightSize);
        if (previewSize != uprightSize)
            reader.setScaledSize(turned ? previewSize.transposed() : previewSize);
    }
    const QImage picture = reader.read();
    if (picture.isNull() && reason)
        *reason = reader.errorString();
    return picture;
}

QByteArray PictureThumbnail::fromData(const QByteArray& data, const QString& formatHint, QString* reason)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    // What the data says comes first: files are often named after another format than theirs.
    QImage picture = readShrunk(&buffer, {}, reason);
    if (picture.isNull() && !formatHint.isEmpty())
        picture = readShrunk(&buffer, formatHint.toLower().toLatin1(), reason);
    if (picture.isNull())
        return {};
    QByteArray thumbnail = fromImage(picture);
    if (thumbnail.isEmpty() && reason)
        *reason = QStringLiteral("the preview could not be encoded");
    return thumbnail;
}
