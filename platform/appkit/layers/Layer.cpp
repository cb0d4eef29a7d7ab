#include "Layer.h"

#include "LayerValues.h"
#include "LayerTransaction.h"

#include <QCoreApplication>
#include <QPainter>

namespace appkit {

Layer::Layer(QObject* parent)
    : QObject(parent)
{
}

Layer::~Layer()
{
    if (m_superlayer) {
        m_superlayer->m_sublayers.removeAll(this);
        m_superlayer->requestRedraw();
    }
    if (m_maskedLayer && m_maskedLayer->m_mask == this)
        m_maskedLayer->m_mask = nullptr;
    // The sublayers are QObject children and go right after this.
    for (Layer* sublayer : std::as_const(m_sublayers))
        sublayer->m_superlayer = nullptr;
    m_sublayers.clear();
}

Layer* Layer::superlayer() const
{
    return m_superlayer;
}

void Layer::addSublayer(Layer* layer)
{
    insertSublayer(layer, m_sublayers.size());
}

void Layer::insertSublayer(Layer* layer, qsizetype index)
{
    if (!layer || layer == this || isDescendantOf(layer))
        return;
    const bool joins = layer->m_superlayer != this;
    if (layer->m_superlayer) {
        Layer* former = layer->m_superlayer;
        index -= (former == this && former->m_sublayers.indexOf(layer) < index) ? 1 : 0;
        former->m_sublayers.removeAll(layer);
        former->setNeedsLayout();
    }
    if (layer->m_maskedLayer)
        layer->m_maskedLayer->setMask(nullptr);
    layer->m_superlayer = this;
    layer->setParent(this);
    m_sublayers.insert(std::clamp<qsizetype>(index, 0, m_sublayers.size()), layer);
    setNeedsLayout();
    requestRedraw();
    if (joins)
        runOrderInAction(layer);
}

void Layer::insertSublayerBelow(Layer* layer, Layer* sibling)
{
    const qsizetype index = m_sublayers.indexOf(sibling);
    insertSublayer(layer, index < 0 ? 0 : index);
}

void Layer::insertSublayerAbove(Layer* layer, Layer* sibling)
{
    const qsizetype index = m_sublayers.indexOf(sibling);
    insertSublayer(layer, index < 0 ? m_sublayers.size() : index + 1);
}

void Layer::replaceSublayer(Layer* old, Layer* replacement)
{
    const qsizetype index = m_sublayers.indexOf(old);
    if (index < 0 || !replacement || old == replacement)
        return;
    old->removeFromSuperlayer();
    insertSublayer(replacement, index);
}

void Layer::removeFromSuperlayer()
{
    if (!m_superlayer)
        return;
    Layer* former = m_superlayer;
    former->m_sublayers.removeAll(this);
    m_superlayer = nullptr;
    setParent(nullptr);
    former->setNeedsLayout();
    former->requestRedraw();
    releaseLater();
}

void Layer::releaseLater()
{
    QCoreApplication* application = QCoreApplication::instance();
    if (!application)
        return;
    QMetaObject::invokeMethod(
        application,
        [layer = QPointer<Layer>(this)] {
            if (layer && !layer->m_superlayer && !layer->m_maskedLayer && !layer->parent())
                layer->deleteLater();
        },
        Qt::QueuedConnection);
}

Layer* Layer::rootLayer() const
{
    const Layer* layer = this;
    while (const Layer* above = layer->m_superlayer ? layer->m_superlayer.data() : layer->m_maskedLayer.data())
        layer = above;
    return const_cast<Layer*>(layer);
}

bool Layer::isDescendantOf(const Layer* layer) const
{
    for (const Layer* above = m_superlayer; above; above = above->m_superlayer) {
        if (above == layer)
            return true;
    }
    return false;
}

Layer* Layer::sublayerNamed(const QString& name) const
{
    for (Layer* sublayer : m_sublayers) {
        if (sublayer->objectName() == name)
            return sublayer;
    }
    return nullptr;
}

void Layer::setBounds(const QRectF& bounds)
{
    changeValue(layerkeys::bounds, bounds);
}

void Layer::setPosition(const QPointF& position)
{
    changeValue(layerkeys::position, position);
}

void Layer::setAnchorPoint(const QPointF& point)
{
    changeValue(layerkeys::anchorPoint, point);
}

void Layer::setZPosition(double z)
{
    changeValue(layerkeys::zPosition, z);
}

QRectF Layer::frame() const
{
    if (m_state.transform.isIdentity()) {
        const QSizeF size = m_state.bounds.size();
        return QRectF(m_state.position - QPointF(m_state.anchorPoint.x() * size.width(), m_state.anchorPoint.y() * size.height()), size);
    }
    return layergeometry::placement(m_state).toTransform().mapRect(m_state.bounds);
}

void Layer::setFrame(const QRectF& frame)
{
    QRectF bounds = m_state.bounds;
    bounds.setSize(frame.size());
    setBounds(bounds);
    setPosition(frame.topLeft() + QPointF(m_state.anchorPoint.x() * frame.width(), m_state.anchorPoint.y() * frame.height()));
}

void Layer::setTransform(const QMatrix4x4& transform)
{
    changeValue(layerkeys::transform, QVariant::fromValue(transform));
}

void Layer::setSublayerTransform(const QMatrix4x4& transform)
{
    changeValue(layerkeys::sublayerTransform, QVariant::fromValue(transform));
}

void Layer::setGeometryFlipped(bool flipped)
{
    if (flipped == m_geometryFlipped)
        return;
    m_geometryFlipped = flipped;
    requestRedraw();
}

void Layer::setOpacity(double opacity)
{
    changeValue(layerkeys::opacity, opacity);
}

void Layer::setHidden(bool hidden)
{
    changeValue(layerkeys::hidden, hidden);
}

void Layer::setMasksToBounds(bool masks)
{
    changeValue(layerkeys::masksToBounds, masks);
}

void Layer::setBackgroundColor(const QColor& colour)
{
    changeValue(layerkeys::backgroundColor, QVariant::fromValue(colour));
}

void Layer::setCornerRadius(double radius)
{
    changeValue(layerkeys::cornerRadius, radius);
}

void Layer::setBorderWidth(double width)
{
    changeValue(layerkeys::borderWidth, width);
}

void Layer::setBorderColor(const QColor& colour)
{
    changeValue(layerkeys::borderColor, QVariant::fromValue(colour));
}

void Layer::setShadowColor(const QColor& colour)
{
    changeValue(layerkeys::shadowColor, QVariant::fromValue(colour));
}

void Layer::setShadowOpacity(double opacity)
{
    changeValue(layerkeys::shadowOpacity, opacity);
}

void Layer::setShadowOffset(const QSizeF& offset)
{
    changeValue(layerkeys::shadowOffset, offset);
}

void Layer::setShadowRadius(double radius)
{
    changeValue(layerkeys::shadowRadius, radius);
}

void Layer::setFilters(const QList<LayerFilter>& filters)
{
    if (filters == m_state.filters)
        return;
    m_state.filters = filters;
    requestRedraw();
}

void Layer::setMask(Layer* mask)
{
    if (mask == m_mask || mask == this)
        return;
    if (Layer* old = std::exchange(m_mask, nullptr)) {
        old->m_maskedLayer = nullptr;
        old->setParent(nullptr);
        old->releaseLater();
    }
    if (mask) {
        mask->removeFromSuperlayer();
        if (mask->m_maskedLayer)
            mask->m_maskedLayer->setMask(nullptr);
        mask->m_maskedLayer = this;
        mask->setParent(this);
        m_mask = mask;
    }
    requestRedraw();
}

void Layer::setContents(const QImage& image)
{
    m_contents = image;
    m_drawsContent = false;
    m_needsDisplay = false;
    m_contentCache = {};
    requestRedraw();
}

void Layer::setContentsGravity(ContentsGravity gravity)
{
    if (gravity == m_contentsGravity)
        return;
    m_contentsGravity = gravity;
    requestRedraw();
}

QVariant Layer::valueForKeyPath(const QString& keyPath) const
{
    return m_state.valueForKeyPath(keyPath);
}

void Layer::setValueForKeyPath(const QString& keyPath, const QVariant& value)
{
    changeValue(keyPath, value);
}

bool Layer::changeValue(const QString& keyPath, const QVariant& value)
{
    const QVariant old = m_state.valueForKeyPath(keyPath);
    if (!old.isValid() || layervalues::same(old, value))
        return false;
    const bool animates = m_presented && !LayerTransaction::disableActions() && LayerState::isAnimatable(keyPath);
    const QVariant shown = animates ? presentationValue(keyPath) : QVariant();
    const QRectF oldBounds = m_state.bounds;
    if (!m_state.setValueForKeyPath(keyPath, value))
        return false;
    if (animates)
        runAction(keyPath, shown);
    if (m_state.bounds != oldBounds) {
        if (m_needsDisplayOnBoundsChange && m_drawsContent)
            setNeedsDisplay();
        if (m_state.bounds.size() != oldBounds.size())
            boundsChanged(oldBounds.size());
    }
    requestRedraw();
    return true;
}

void Layer::boundsChanged(const QSizeF& oldSize)
{
    setNeedsLayout();
    const QSizeF newSize = m_state.bounds.size();
    for (Layer* sublayer : QList<Layer*>(m_sublayers))
        sublayer->resizeWithOldSuperlayerSize(oldSize, newSize);
    if (m_mask)
        m_mask->resizeWithOldSuperlayerSize(oldSize, newSize);
}

void Layer::resizeWithOldSuperlayerSize(const QSizeF& oldSize, const QSizeF& newSize)
{
    if (m_autoresizingMask == AutoresizingMask())
        return;
    setFrame(autoresizedFrame(frame(), m_autoresizingMask, oldSize, newSize));
}

void Layer::setNeedsDisplay()
{
    m_needsDisplay = true;
    m_drawsContent = true;
    requestRedraw();
}

void Layer::drawInContext(QPainter& painter)
{
    if (LayerDelegate* delegate = layerDelegate())
        delegate->drawLayer(this, painter);
}

void Layer::setNeedsLayout()
{
    if (m_needsLayout)
        return;
    m_needsLayout = true;
    requestRedraw();
}

void Layer::layoutIfNeeded()
{
    if (m_needsLayout) {
        m_needsLayout = false;
        layoutSublayers();
    }
    const QList<Layer*> sublayers = m_sublayers;
    for (const QPointer<Layer> sublayer : sublayers) {
        if (sublayer && sublayer->m_superlayer == this)
            sublayer->layoutIfNeeded();
    }
    if (m_mask)
        m_mask->layoutIfNeeded();
}

void Layer::layoutSublayers()
{
    if (LayerDelegate* delegate = layerDelegate(); delegate && delegate->layoutSublayersOfLayer(this))
        return;
    if (m_layoutManager)
        m_layoutManager->layoutSublayers(*this);
}

void Layer::setLayoutManager(std::unique_ptr<LayerLayoutManager> manager)
{
    m_layoutManager = std::move(manager);
    setNeedsLayout();
}

void Layer::addConstraint(const LayerConstraint& constraint)
{
    m_constraints.append(constraint);
    if (m_superlayer)
        m_superlayer->setNeedsLayout();
}

void Layer::setConstraints(const QList<LayerConstraint>& constraints)
{
    m_constraints = constraints;
    if (m_superlayer)
        m_superlayer->setNeedsLayout();
}

QSizeF Layer::preferredFrameSize() const
{
    return m_state.bounds.size();
}

void Layer::setDelegate(QObject* delegate)
{
    m_delegate = delegate;
}

LayerDelegate* Layer::layerDelegate() const
{
    return dynamic_cast<LayerDelegate*>(m_delegate.data());
}

void Layer::requestRedraw()
{
    Layer* root = rootLayer();
    if (root->m_redrawRequested)
        return;
    root->m_redrawRequested = true;
    Q_EMIT root->redrawRequested();
}

bool Layer::mouseEntered() { return false; }
bool Layer::mouseEnteredAt(const QPointF&) { return false; }
bool Layer::mouseExited() { return false; }
bool Layer::mouseMoved() { return false; }
bool Layer::mouseMovedAt(const QPointF&) { return false; }
bool Layer::mouseDown() { return false; }
bool Layer::mouseDownAt(const QPointF&) { return false; }
bool Layer::mouseDragged() { return false; }
bool Layer::mouseDraggedAt(const QPointF&) { return false; }
bool Layer::mouseUp() { return false; }
bool Layer::mouseUpAt(const QPointF&) { return false; }
bool Layer::mouseUpEvent(QMouseEvent*) { return false; }
bool Layer::scrollWheel(const QSizeF&) { return false; }
bool Layer::swipe(const QSizeF&) { return false; }
bool Layer::keyDown(QKeyEvent*) { return false; }
bool Layer::keyUp(QKeyEvent*) { return false; }

LayerLayoutManager::~LayerLayoutManager() = default;

} // namespace appkit
