#pragma once

#include "Layer.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace appkit {

// A view that shows a layer tree. The root layer fills the view and follows its size; the
// view draws again whenever the tree asks, and frame by frame while animations run.
class LayerHostView : public QWidget {
    Q_OBJECT
public:
    // Frames per second while animations run.
    static constexpr int framesPerSecond = 60;

    explicit LayerHostView(QWidget* parent = nullptr);
    ~LayerHostView() override;

    Layer* layer() const { return m_layer; }
    // The view takes the layer; the root shown before is let go (deleted later unless it found a
    // new owner).
    void setLayer(Layer* layer);

    // A point of the view (y down) in the root layer's superlayer coordinates (y up).
    QPointF layerSpacePoint(const QPointF& viewPoint) const;
    // The tree as the view shows it now, laid out, at the scale.
    QImage renderedImage(double scale = 1) const;

    // Lets the animations of the tree know the time and draws again; the frame timer calls it.
    void advanceAnimations();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitLayerToView();
    void treeAsksForRedraw();

    QPointer<Layer> m_layer;
    QTimer m_frameTimer;
};

} // namespace appkit
