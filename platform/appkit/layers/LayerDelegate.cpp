#include "LayerDelegate.h"

namespace appkit {

LayerDelegate::~LayerDelegate() = default;

bool LayerDelegate::drawLayer(Layer*, QPainter&) { return false; }
bool LayerDelegate::layoutSublayersOfLayer(Layer*) { return false; }
std::optional<LayerAction> LayerDelegate::actionForLayer(Layer*, const QString&) { return std::nullopt; }
bool LayerDelegate::mouseEnteredLayer(Layer*) { return false; }
bool LayerDelegate::mouseEnteredLayerAt(const QPointF&, Layer*) { return false; }
bool LayerDelegate::mouseExitedLayer(Layer*) { return false; }
bool LayerDelegate::mouseMovedLayer(Layer*) { return false; }
bool LayerDelegate::mouseMovedLayerAt(const QPointF&, Layer*) { return false; }
bool LayerDelegate::mouseDownLayer(Layer*) { return false; }
bool LayerDelegate::mouseDownLayerAt(const QPointF&, Layer*) { return false; }
bool LayerDelegate::mouseDraggedLayer(Layer*) { return false; }
bool LayerDelegate::mouseDraggedLayerAt(const QPointF&, Layer*) { return false; }
bool LayerDelegate::mouseUpLayer(Layer*) { return false; }
bool LayerDelegate::mouseUpLayerAt(const QPointF&, Layer*) { return false; }
bool LayerDelegate::scrollWheelLayer(const QSizeF&, Layer*) { return false; }
bool LayerDelegate::swipeLayer(const QSizeF&, Layer*) { return false; }
bool LayerDelegate::keyDownLayer(QKeyEvent*, Layer*) { return false; }
bool LayerDelegate::keyUpLayer(QKeyEvent*, Layer*) { return false; }

} // namespace appkit
