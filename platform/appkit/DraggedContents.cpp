#include "DraggedContents.h"

#include "ImageDataCheck.h"

#include <QDir>
#include <QMimeData>
#include <QUrl>

#include <algorithm>

namespace appkit::DraggedContents {

QStringList pictureTypes()
{
    return {QStringLiteral("text/uri-list"), QStringLiteral("application/x-qt-image"), QStringLiteral("image/tiff"), QStringLiteral("image/png"),
            QStringLiteral("image/jpeg"), QStringLiteral("image/bmp")};
}

QStringList localFilePaths(const QMimeData& contents)
{
    QStringList paths;
    if (!contents.hasUrls())
        return paths;
    for (const QUrl& url : contents.urls()) {
        if (!url.isLocalFile())
            continue;
        // A path with a null character names no file, and a relative one would name a file of
        // the current folder, not one the sender named.
        const QString path = url.toLocalFile();
        if (!path.contains(QChar(u'\0')) && QDir::isAbsolutePath(path))
            paths.append(path);
    }
    return paths;
}

std::optional<QImage> image(const QMimeData& contents, qint64 maximumBytes)
{
    if (contents.hasImage()) {
        const QImage image = qvariant_cast<QImage>(contents.imageData());
        if (!image.isNull())
            return image;
    }
    // Image data other programs offer under a picture type; TIFF first, as they mostly offer it.
    QStringList formats = contents.formats();
    std::stable_partition(formats.begin(), formats.end(), [](const QString& format) { return format == QLatin1String("image/tiff"); });
    for (const QString& format : std::as_const(formats)) {
        if (!format.startsWith(QLatin1String("image/")))
            continue;
        const QByteArray data = contents.data(format);
        if (data.size() > maximumBytes || !ImageDataCheck::declaresNoMoreThanItHolds(data))
            continue;
        QImage image;
        if (image.loadFromData(data) && !image.isNull())
            return image;
    }
    return std::nullopt;
}

} // namespace appkit::DraggedContents
