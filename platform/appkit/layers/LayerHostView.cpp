#include "LayerHostView.h"

#include "Layer.h"
#include "LayerClock.h"
#include "LayerRenderer.h"
#include "LayerTransaction.h"

#include "platform/appkit/FrameWatcher.h"

#include <QPainter>

namespace appkit {

LayerHostView::LayerHostView(QWidget* parent)
    : QWidget(parent)
{
    m_frameTimer.setSingleShot(true);
    m_frameTimer.setInterval(1000 / framesPerSecond);
    connect(&m_frameTimer, &QTimer::timeout, this, &LayerHostView::advanceAnimations);
    // Frames set on a hidden view arrive here at once, not only when it is shown.
    connect(FrameWatcher::of(this), &FrameWatcher::frameChanged, this, &LayerHostView::fitLayerToView);
}

LayerHostView::~LayerHostView() = default;

void LayerHostView::setLayer(Layer* layer)
{
    if (layer == m_layer)
        return;
    if (Layer* old = m_layer) {
        disconnect(old, &Layer::redrawRequested, this, &LayerHostView::treeAsksForRedraw);
        old->removeFromSuperlayer();
        if (old->parent() == this) {
            old->setParent(nullptr);
            old->deleteLater();
        }
    }
    m_layer = layer;
    if (layer) {
        layer->removeFromSuperlayer();
        layer->setParent(this);
        connect(layer, &Layer::redrawRequested, this, &LayerHostView::treeAsksForRedraw);
        fitLayerToView();
    }
    update();
}

QPointF LayerHostView::layerSpacePoint(const QPointF& viewPoint) const
{
    return QPointF(viewPoint.x(), height() - viewPoint.y());
}

QImage LayerHostView::renderedImage(double scale) const
{
    if (!m_layer)
        return {};
    return LayerRenderer::renderToImage(*m_layer, size(), scale, LayerClock::currentTime());
}

void LayerHostView::advanceAnimations()
{
    if (m_layer && m_layer->advanceAnimations(LayerClock::currentTime()))
        m_frameTimer.start();
    update();
}

void LayerHostView::paintEvent(QPaintEvent*)
{
    if (!m_layer)
        return;
    fitLayerToView();
    m_layer->redrawTaken();
    QPainter painter(this);
    const double now = LayerClock::currentTime();
    LayerRenderer(now).render(*m_layer, painter, height());
    if (m_layer->advanceAnimations(now) && !m_frameTimer.isActive())
        m_frameTimer.start();
}

void LayerHostView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitLayerToView();
}

void LayerHostView::fitLayerToView()
{
    if (!m_layer)
        return;
    const QRectF frame(0, 0, width(), height());
    if (m_layer->frame() == frame)
        return;
    // The view's own resizing never animates its content.
    const LayerTransaction::Scope immediate(LayerTransaction::withoutActions());
    m_layer->setFrame(frame);
}

void LayerHostView::treeAsksForRedraw()
{
    update();
}

} // namespace appkit
