#pragma once

#include <QImage>
#include <QSize>
#include <QTransform>

#include <functional>

namespace pixelcomparison {

// How far two images of one size lie apart, channel by channel of their premultiplied pixels.
struct Difference {
    // The largest difference of a channel anywhere.
    int largest = 0;
    // Pixels with a channel more than the tolerance apart.
    qsizetype pixelsBeyond = 0;
    // The mean of every channel's difference.
    double mean = 0;
};

Difference compare(const QImage& a, const QImage& b, int tolerance);

using Drawing = std::function<void(QPainter&)>;

// The drawing on a transparent image of the size, through a painter of the transform.
QImage drawnOnImage(const QSize& size, double pixelRatio, const QTransform& transform, const Drawing& drawing);
// The same drawing recorded as a picture and played back onto the image: every fill is Qt's own,
// none of the pixels our code computes for images.
QImage drawnByQt(const QSize& size, double pixelRatio, const QTransform& transform, const Drawing& drawing);

} // namespace pixelcomparison
