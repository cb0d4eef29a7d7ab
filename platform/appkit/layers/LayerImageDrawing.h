#pragma once

#include <QImage>
#include <QSize>

namespace appkit {

class Layer;

// The layer and its sublayers drawn into a new image of the size in pixels, one pixel per
// point, as they show now. The layer's bounds and frame become (0, 0, width, height) on the
// way, without animation. Main thread only.
QImage imageSized(Layer& layer, const QSize& size);

} // namespace appkit
