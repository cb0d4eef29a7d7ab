#pragma once

#include "platform/appkit/layers/Layer.h"
#include "platform/foundation/Disposable.h"

#include <QObject>
#include <QPointer>
#include <QPointF>
#include <QTimer>

#include <functional>

class QKeyEvent;
class QMouseEvent;
class QNativeGestureEvent;
class QWheelEvent;

namespace appkit {
class LayerHostView;
} // namespace appkit

// Gives the layers of a layer-hosting view pointer and key events: it follows the pointer,
// finds the deepest layer under it and sends enter, exit, move, press, drag, release, wheel,
// swipe and key calls to that layer or its delegate, where they handle them. A press belongs
// to its layer until the release. Main thread only.
class LayerMouseHandler : public QObject, public foundation::Disposable {
    Q_OBJECT
public:
    // How often the pointer is looked at again while updatesPermanently is on, in milliseconds.
    static constexpr int updateInterval = 100;

    explicit LayerMouseHandler(QObject* parent = nullptr);
    ~LayerMouseHandler() override;

    appkit::LayerHostView* view() const { return m_view; }
    void setView(appkit::LayerHostView* view) { m_view = view; }

    // While disabled, events are ignored. Disabling ends a drag (with its release calls) and
    // lets the layer under the pointer go (with its exit calls); enabling looks at once.
    bool disabled() const { return m_disabled; }
    void setDisabled(bool disabled);

    // Looks at the pointer again and again, so that layers that move under a still pointer are
    // entered and exited.
    bool updatesPermanently() const { return m_timer.isActive(); }
    void setUpdatesPermanently(bool updates);
    // Looks at the pointer where it is now.
    void update();

    void mouseMoved(QMouseEvent* event);
    void mouseDown(QMouseEvent* event);
    void mouseDragged(QMouseEvent* event);
    void mouseUp(QMouseEvent* event);
    void scrollWheel(QWheelEvent* event);
    void swipeWithEvent(QNativeGestureEvent* event);
    void keyDown(QKeyEvent* event);
    void keyUp(QKeyEvent* event);

    void dispose() override;

    appkit::Layer* layerUnderMouse() const { return m_layerUnderMouse; }
    appkit::Layer* draggingLayer() const { return m_draggingLayer; }

    // Where the pointer is, in the view's coordinates; the screen's pointer unless told.
    void setPointerLocator(std::function<QPointF()> locator) { m_pointerLocator = std::move(locator); }

private:
    QPointF pointerLocation() const;
    // The point of the view in the layer's coordinates.
    QPointF layerPoint(const appkit::Layer* layer, const QPointF& viewPoint) const;
    void followPointer(const QPointF& viewPoint);
    void release(const QPointF& viewPoint, QMouseEvent* event);
    void walkScroll(const QSizeF& delta, bool swipe);
    void walkKey(QKeyEvent* event, bool down);
    static void sendExit(appkit::Layer* layer);

    QPointer<appkit::LayerHostView> m_view;
    QPointer<appkit::Layer> m_layerUnderMouse;
    QPointer<appkit::Layer> m_draggingLayer;
    bool m_disabled = false;
    QTimer m_timer;
    std::function<QPointF()> m_pointerLocator;
};
