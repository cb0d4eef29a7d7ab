#pragma once

#include <QImage>
#include <QMatrix4x4>
#include <QRectF>
#include <QTransform>

class QPainter;

namespace appkit {

class Layer;
struct LayerState;

// Draws layer trees, the same way into windows, images and printers: raster targets keep each
// layer's drawn content as a picture between frames, vector targets (PDF, printers) receive it
// as drawing. Before drawing, the tree is laid out where marked.
class LayerRenderer {
public:
    // Draws the values that show at the time on the layer clock.
    explicit LayerRenderer(double time);

    // Draws the tree of the root into the painter, whose coordinates are those of a view of
    // the given height with the y axis pointing down. The root sits in that view as in its
    // superlayer, whose y axis points up from the view's bottom edge.
    void render(Layer& root, QPainter& painter, double viewHeight);

    // The tree drawn into a new transparent image of the size, in points, at the scale.
    static QImage renderToImage(Layer& root, const QSize& size, double scale, double time);

private:
    struct Target {
        QPainter* painter = nullptr;
        // What can show, in the painter's untransformed coordinates.
        QRectF visibleArea;
        bool vector = false;
        double pixelRatio = 1;
        // Pixels per point of kept pictures: the target's own, whatever the layers' transforms
        // do with them.
        double contentScale = 1;
    };

    void drawLayer(Layer& layer, const QMatrix4x4& sublayerPlacement, const QTransform& parentDevice, double parentOpacity, const Target& target);
    void drawBody(Layer& layer, const LayerState& state, const QTransform& device, double opacity, const Target& target);
    void drawContent(Layer& layer, const LayerState& state, const Target& target);
    void drawGroup(Layer& layer, const LayerState& state, const QTransform& parentDevice, const QTransform& device, double opacity,
        const Target& target);
    const QImage& cachedContent(Layer& layer, const LayerState& state, double contentScale);
    QRectF subtreeArea(Layer& layer, const LayerState& state, const QTransform& device);
    QList<Layer*> sublayersInDrawingOrder(const Layer& layer) const;

    double m_time;
};

} // namespace appkit
