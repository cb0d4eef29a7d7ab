#include "LayerMouseHandler.h"

#include "platform/appkit/layers/Layer.h"
#include "platform/appkit/layers/LayerHostView.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QWheelEvent>

using appkit::Layer;

namespace {

// A wheel turn in the platform's steps: lines for a wheel, tenths of pixels for a touch pad;
// each rounded to single precision.
QSizeF wheelDelta(const QWheelEvent* event)
{
    const QPointF delta = !event->pixelDelta().isNull() ? QPointF(event->pixelDelta()) / 10.0 : QPointF(event->angleDelta()) / 120.0;
    return QSizeF(float(delta.x()), float(delta.y()));
}

// One step of pointer calls: the layer's call without and with the point, then its delegate's.
struct PointerCalls {
    bool (Layer::*call)();
    bool (Layer::*callAt)(const QPointF&);
    bool (appkit::LayerDelegate::*delegateCall)(Layer*);
    bool (appkit::LayerDelegate::*delegateCallAt)(const QPointF&, Layer*);
};

constexpr PointerCalls enterCalls{&Layer::mouseEntered, &Layer::mouseEnteredAt, &appkit::LayerDelegate::mouseEnteredLayer,
    &appkit::LayerDelegate::mouseEnteredLayerAt};
constexpr PointerCalls moveCalls{&Layer::mouseMoved, &Layer::mouseMovedAt, &appkit::LayerDelegate::mouseMovedLayer, &appkit::LayerDelegate::mouseMovedLayerAt};
constexpr PointerCalls dragCalls{&Layer::mouseDragged, &Layer::mouseDraggedAt, &appkit::LayerDelegate::mouseDraggedLayer,
    &appkit::LayerDelegate::mouseDraggedLayerAt};

// Every call of the step that its receiver handles.
void sendAll(Layer* layer, const QPointF& point, const PointerCalls& calls)
{
    (layer->*calls.call)();
    (layer->*calls.callAt)(point);
    if (appkit::LayerDelegate* delegate = layer->layerDelegate()) {
        (delegate->*calls.delegateCall)(layer);
        (delegate->*calls.delegateCallAt)(point, layer);
    }
}

} // namespace

LayerMouseHandler::LayerMouseHandler(QObject* parent)
    : QObject(parent)
{
    m_timer.setInterval(updateInterval);
    connect(&m_timer, &QTimer::timeout, this, &LayerMouseHandler::update);
}

LayerMouseHandler::~LayerMouseHandler() = default;

QPointF LayerMouseHandler::pointerLocation() const
{
    if (m_pointerLocator)
        return m_pointerLocator();
    return m_view ? QPointF(m_view->mapFromGlobal(QCursor::pos())) : QPointF();
}

QPointF LayerMouseHandler::layerPoint(const Layer* layer, const QPointF& viewPoint) const
{
    return layer && m_view ? layer->convertPointFromLayer(m_view->layerSpacePoint(viewPoint), nullptr) : QPointF();
}

void LayerMouseHandler::setDisabled(bool disabled)
{
    if (disabled == m_disabled)
        return;
    if (disabled) {
        const QPointF pointer = pointerLocation();
        if (m_draggingLayer) {
            QMouseEvent up(QEvent::MouseButtonRelease, pointer, pointer, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
            release(pointer, &up);
        }
        if (Layer* layer = m_layerUnderMouse) {
            m_layerUnderMouse = nullptr;
            sendExit(layer);
        }
        m_disabled = true;
    } else {
        m_disabled = false;
        update();
    }
}

void LayerMouseHandler::setUpdatesPermanently(bool updates)
{
    m_timer.stop();
    if (updates)
        m_timer.start();
}

void LayerMouseHandler::update()
{
    if (!m_disabled)
        followPointer(pointerLocation());
}

void LayerMouseHandler::mouseMoved(QMouseEvent* event)
{
    if (!m_disabled)
        followPointer(event->position());
}

void LayerMouseHandler::followPointer(const QPointF& viewPoint)
{
    Layer* root = m_view ? m_view->layer() : nullptr;
    if (!root)
        return;
    root->layoutIfNeeded();
    Layer* hit = root->hitTest(m_view->layerSpacePoint(viewPoint));
    const QPointF point = layerPoint(hit, viewPoint);
    // Hover changes wait for the release of a press.
    if (m_draggingLayer && hit != m_draggingLayer)
        return;
    if (Layer* under = m_layerUnderMouse; under && under != hit) {
        m_layerUnderMouse = nullptr;
        sendExit(under);
    } else if (under) {
        sendAll(under, point, moveCalls);
    }
    if (!m_layerUnderMouse && hit) {
        m_layerUnderMouse = hit;
        sendAll(hit, point, enterCalls);
    }
}

void LayerMouseHandler::sendExit(Layer* layer)
{
    layer->mouseExited();
    if (appkit::LayerDelegate* delegate = layer->layerDelegate())
        delegate->mouseExitedLayer(layer);
}

void LayerMouseHandler::mouseDown(QMouseEvent* event)
{
    if (m_disabled)
        return;
    followPointer(event->position());
    Layer* pressed = m_layerUnderMouse;
    if (!pressed)
        return;
    m_draggingLayer = pressed;
    const QPointF point = layerPoint(pressed, event->position());
    // The first receiver up the tree that answers takes the press, always told of the pressed
    // layer and its point.
    for (Layer* layer = pressed; layer; layer = layer->superlayer()) {
        if (layer->mouseDown() || layer->mouseDownAt(point))
            return;
        if (appkit::LayerDelegate* delegate = layer->layerDelegate(); delegate && (delegate->mouseDownLayer(pressed) || delegate->mouseDownLayerAt(point, pressed)))
            return;
    }
}

void LayerMouseHandler::mouseDragged(QMouseEvent* event)
{
    if (m_disabled)
        return;
    followPointer(event->position());
    Layer* dragged = m_draggingLayer;
    if (!dragged)
        return;
    sendAll(dragged, layerPoint(dragged, event->position()), dragCalls);
}

void LayerMouseHandler::mouseUp(QMouseEvent* event)
{
    if (!m_disabled)
        release(event->position(), event);
}

void LayerMouseHandler::release(const QPointF& viewPoint, QMouseEvent* event)
{
    Layer* dragged = m_draggingLayer;
    if (!dragged)
        return;
    const QPointF point = layerPoint(dragged, viewPoint);
    dragged->mouseUp();
    dragged->mouseUpAt(point);
    dragged->mouseUpEvent(event);
    if (appkit::LayerDelegate* delegate = dragged->layerDelegate()) {
        delegate->mouseUpLayer(dragged);
        delegate->mouseUpLayerAt(point, dragged);
    }
    m_draggingLayer = nullptr;
}

void LayerMouseHandler::scrollWheel(QWheelEvent* event)
{
    if (m_disabled)
        return;
    followPointer(event->position());
    walkScroll(wheelDelta(event), false);
}

void LayerMouseHandler::swipeWithEvent(QNativeGestureEvent* event)
{
    if (m_disabled)
        return;
    followPointer(event->position());
    walkScroll(QSizeF(float(event->delta().x()), float(event->delta().y())), true);
}

void LayerMouseHandler::walkScroll(const QSizeF& delta, bool swipe)
{
    Layer* under = m_layerUnderMouse;
    for (Layer* layer = under; layer; layer = layer->superlayer()) {
        if (swipe ? layer->swipe(delta) : layer->scrollWheel(delta))
            return;
        appkit::LayerDelegate* delegate = layer->layerDelegate();
        if (delegate && (swipe ? delegate->swipeLayer(delta, under) : delegate->scrollWheelLayer(delta, under)))
            return;
    }
}

void LayerMouseHandler::keyDown(QKeyEvent* event)
{
    walkKey(event, true);
}

void LayerMouseHandler::keyUp(QKeyEvent* event)
{
    walkKey(event, false);
}

void LayerMouseHandler::walkKey(QKeyEvent* event, bool down)
{
    if (m_disabled)
        return;
    followPointer(pointerLocation());
    Layer* under = m_layerUnderMouse;
    Layer* start = under ? under : (m_view ? m_view->layer() : nullptr);
    for (Layer* layer = start; layer; layer = layer->superlayer()) {
        if (down ? layer->keyDown(event) : layer->keyUp(event))
            return;
        appkit::LayerDelegate* delegate = layer->layerDelegate();
        if (delegate && (down ? delegate->keyDownLayer(event, under) : delegate->keyUpLayer(event, under)))
            return;
    }
}

void LayerMouseHandler::dispose()
{
    m_timer.stop();
}
