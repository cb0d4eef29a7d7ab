#pragma once

#include "platform/foundation/Error.h"
#include "platform/foundation/Range.h"

#include <QByteArray>
#include <QImage>
#include <QSizeF>
#include <QString>

class PhotoElement;
class PhotoElementItem;

// Photos the user adds to a day: each becomes an item of the day's photo element with the
// picture and its preview. Nothing is saved here; the caller saves. Main thread.
class PhotoImportHelper {
public:
    PhotoImportHelper() = delete;

    static QSizeF proportionallyScaleSize(QSizeF size, QSizeF bounds);

    // The file's bytes as they stand, under the file's extension and name; at the end unless a
    // position is given. Nothing for a file that cannot be read or is no picture.
    static PhotoElementItem* importImageFile(const QString& path, PhotoElement* element, qint64 index = foundation::NotFound,
                                             foundation::Error* error = nullptr);
    // A picture without a file of its own, stored as JPEG.
    static PhotoElementItem* importImage(const QImage& image, PhotoElement* element, qint64 index, const QString& name,
                                         foundation::Error* error = nullptr);
    // The picture's encoded data stored under the extension, its preview made from the image.
    static PhotoElementItem* importImageWithData(const QImage& image, const QByteArray& data, const QString& extension, PhotoElement* element,
                                                 qint64 index, const QString& name, foundation::Error* error = nullptr);
};
