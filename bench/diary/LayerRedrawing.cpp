#include "LayerRedrawing.h"

#include "platform/appkit/layers/Layer.h"

namespace benchdiary {

void markTreeForDrawing(appkit::Layer& root)
{
    root.setNeedsDisplay();
    for (appkit::Layer* sublayer : root.sublayers())
        markTreeForDrawing(*sublayer);
    if (appkit::Layer* mask = root.mask())
        markTreeForDrawing(*mask);
}

} // namespace benchdiary
