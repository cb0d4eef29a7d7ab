// Placing layers in their superlayers: coordinates between layers and hit testing.
#include "Layer.h"

#include <algorithm>

namespace appkit {

namespace layergeometry {

QMatrix4x4 placement(const LayerState& state)
{
    QMatrix4x4 matrix;
    matrix.translate(float(state.position.x()), float(state.position.y()));
    if (!state.transform.isIdentity())
        matrix *= state.transform;
    const QPointF anchor = state.anchorInBounds();
    matrix.translate(float(-anchor.x()), float(-anchor.y()));
    return matrix;
}

QMatrix4x4 sublayerPlacement(const LayerState& superlayerState, bool geometryFlipped)
{
    QMatrix4x4 matrix;
    if (!superlayerState.sublayerTransform.isIdentity()) {
        const QPointF anchor = superlayerState.anchorInBounds();
        matrix.translate(float(anchor.x()), float(anchor.y()));
        matrix *= superlayerState.sublayerTransform;
        matrix.translate(float(-anchor.x()), float(-anchor.y()));
    }
    if (geometryFlipped) {
        matrix.translate(0, float(superlayerState.bounds.top() + superlayerState.bounds.bottom()));
        matrix.scale(1, -1);
    }
    return matrix;
}

QList<Layer*> inDrawingOrder(const QList<Layer*>& layers, const std::function<double(const Layer*)>& zPosition)
{
    const bool flat = std::all_of(layers.cbegin(), layers.cend(), [&](const Layer* layer) { return zPosition(layer) == 0; });
    if (flat)
        return layers;
    QList<Layer*> ordered = layers;
    std::stable_sort(ordered.begin(), ordered.end(), [&](const Layer* a, const Layer* b) { return zPosition(a) < zPosition(b); });
    return ordered;
}

} // namespace layergeometry

QTransform Layer::transformToSuperlayer() const
{
    QMatrix4x4 matrix = layergeometry::placement(m_state);
    if (m_superlayer)
        matrix = layergeometry::sublayerPlacement(m_superlayer->m_state, m_superlayer->m_geometryFlipped) * matrix;
    return matrix.toTransform();
}

QTransform Layer::transformToRootSpace() const
{
    QTransform transform = transformToSuperlayer();
    for (const Layer* layer = this; const Layer* above = layer->m_superlayer ? layer->m_superlayer.data() : layer->m_maskedLayer.data(); layer = above)
        transform *= above->transformToSuperlayer();
    return transform;
}

QPointF Layer::convertPointFromLayer(const QPointF& point, const Layer* layer) const
{
    const QPointF inRootSpace = layer ? layer->transformToRootSpace().map(point) : point;
    return transformToRootSpace().inverted().map(inRootSpace);
}

QPointF Layer::convertPointToLayer(const QPointF& point, const Layer* layer) const
{
    return layer ? layer->convertPointFromLayer(point, this) : transformToRootSpace().map(point);
}

QRectF Layer::convertRectFromLayer(const QRectF& rect, const Layer* layer) const
{
    const QTransform fromLayer = layer ? layer->transformToRootSpace() : QTransform();
    return (fromLayer * transformToRootSpace().inverted()).mapRect(rect);
}

QPointF Layer::convertPointFromSuperlayer(const QPointF& point) const
{
    return transformToSuperlayer().inverted().map(point);
}

QList<Layer*> Layer::sublayersFrontToBack() const
{
    QList<Layer*> layers = layergeometry::inDrawingOrder(m_sublayers, [](const Layer* layer) { return layer->m_state.zPosition; });
    std::reverse(layers.begin(), layers.end());
    return layers;
}

Layer* Layer::hitTest(const QPointF& pointInSuperlayer)
{
    if (m_state.hidden)
        return nullptr;
    bool invertible = false;
    const QTransform inverse = transformToSuperlayer().inverted(&invertible);
    if (!invertible)
        return nullptr;
    const QPointF point = inverse.map(pointInSuperlayer);
    if (m_state.masksToBounds && !Layer::containsPoint(point))
        return nullptr;
    for (Layer* sublayer : sublayersFrontToBack()) {
        if (Layer* hit = sublayer->hitTest(point))
            return hit;
    }
    return containsPoint(point) ? this : nullptr;
}

bool Layer::containsPoint(const QPointF& point) const
{
    const QRectF& bounds = m_state.bounds;
    return point.x() >= bounds.left() && point.x() < bounds.right() && point.y() >= bounds.top() && point.y() < bounds.bottom();
}

} // namespace appkit
