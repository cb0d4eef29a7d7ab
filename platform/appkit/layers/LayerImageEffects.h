#pragma once

#include <QColor>
#include <QImage>

// Pixel work on layer pictures (premultiplied ARGB32).
namespace appkit::layereffects {

// Blurs the image in place, close to a Gaussian of the standard deviation in pixels.
void blur(QImage& image, double sigma);

// The shadow an image casts: its alpha in the colour, blurred.
QImage shadowOf(const QImage& image, const QColor& colour, double sigma);

} // namespace appkit::layereffects
