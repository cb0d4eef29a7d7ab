#pragma once

#include <QByteArray>
#include <QImage>

// Pictures the diary stores are JPEG with the compression factor 0.75.
namespace JpegEncoding {

inline constexpr int quality = 75;

// The picture as JPEG; transparent parts come out white, as on the page. Empty for a null
// picture or one that cannot be encoded.
QByteArray jpegData(const QImage& image);

} // namespace JpegEncoding
