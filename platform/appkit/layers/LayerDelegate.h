#pragma once

#include <QPointF>
#include <QSizeF>

#include <memory>
#include <optional>

class QKeyEvent;
class QPainter;
class QString;

namespace appkit {

class Layer;
class LayerAnimation;

// The animation a layer runs when one of its values changes; none when it runs nothing.
using LayerAction = std::shared_ptr<const LayerAnimation>;

// What a layer's delegate may do for it. A delegate is a QObject that also derives from this
// class; each call answers whether the delegate takes it, the base taking none.
class LayerDelegate {
public:
    virtual ~LayerDelegate();

    // Draws the layer's content into the painter, set up in the layer's coordinates with the y
    // axis pointing up.
    virtual bool drawLayer(Layer* layer, QPainter& painter);
    // Lays out the layer's sublayers in place of its layout manager.
    virtual bool layoutSublayersOfLayer(Layer* layer);
    // The action for a change of the key: none to let the layer look further, a null action to
    // run nothing.
    virtual std::optional<LayerAction> actionForLayer(Layer* layer, const QString& key);

    // Pointer and key events of the layers it is the delegate of, passed on by a layer event
    // router; each answers whether the delegate handles that call. Points are in the layer's
    // coordinates, deltas are (horizontal, vertical).
    virtual bool mouseEnteredLayer(Layer* layer);
    virtual bool mouseEnteredLayerAt(const QPointF& point, Layer* layer);
    virtual bool mouseExitedLayer(Layer* layer);
    virtual bool mouseMovedLayer(Layer* layer);
    virtual bool mouseMovedLayerAt(const QPointF& point, Layer* layer);
    virtual bool mouseDownLayer(Layer* layer);
    virtual bool mouseDownLayerAt(const QPointF& point, Layer* layer);
    virtual bool mouseDraggedLayer(Layer* layer);
    virtual bool mouseDraggedLayerAt(const QPointF& point, Layer* layer);
    virtual bool mouseUpLayer(Layer* layer);
    virtual bool mouseUpLayerAt(const QPointF& point, Layer* layer);
    virtual bool scrollWheelLayer(const QSizeF& delta, Layer* layer);
    virtual bool swipeLayer(const QSizeF& delta, Layer* layer);
    virtual bool keyDownLayer(QKeyEvent* event, Layer* layer);
    virtual bool keyUpLayer(QKeyEvent* event, Layer* layer);
};

} // namespace appkit
