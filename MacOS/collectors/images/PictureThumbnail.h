#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QImage>
#include <QSize>
#include <QSizeF>
#include <QString>

// The small preview stored beside every picture of the diary: JPEG, fitted into a 100 by 100
// box and never enlarged.
class PictureThumbnail {
public:
    PictureThumbnail() = delete;

    static constexpr QSizeF box{100.0, 100.0};
    // Pictures whose decoded size would pass this are refused rather than risk the memory.
    static constexpr int decodingLimitMegabytes = 512;

    // The pixel size of the preview of a picture of the size: unchanged unless a side is
    // greater than the box, else fitted into it (at least one pixel a side).
    static QSize thumbnailSize(QSize pictureSize);

    // The preview of a picture; empty for a null picture.
    static QByteArray fromImage(const QImage& picture);
    // The preview of encoded picture data, decoded straight at the preview's size where the
    // format allows it, and turned upright as its orientation says. The format is told by the
    // data; the hint (a file extension) serves formats that carry no mark of their own, like
    // TGA. Empty, with the reason, when the data is no picture that can be read.
    static QByteArray fromData(const QByteArray& data, const QString& formatHint = {}, QString* reason = nullptr);

private:
    static QImage shrunk(const QImage& picture);
    // The picture read at the preview's size; null, with the reader's reason, when it cannot be.
    static QImage readShrunk(QIODevice* device, const QByteArray& format, QString* reason);
};
