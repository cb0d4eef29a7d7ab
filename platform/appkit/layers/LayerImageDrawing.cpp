#include "LayerImageDrawing.h"

#include "Layer.h"
#include "LayerClock.h"
#include "LayerRenderer.h"
#include "LayerTransaction.h"

namespace appkit {

QImage imageSized(Layer& layer, const QSize& size)
{
    if (size.isEmpty())
        return {};
    const QRectF whole(QPointF(0, 0), QSizeF(size));
    {
        // The picture must show the tree at its new size at once, not on the way there.
        const LayerTransaction::Scope jump(LayerTransaction::withoutActions());
        layer.setBounds(whole);
        layer.setFrame(whole);
    }
    return LayerRenderer::renderToImage(layer, size, 1.0, LayerClock::currentTime());
}

} // namespace appkit
