#include "LayerMouseHandlerView.h"

#include "LayerMouseHandler.h"

#include "MacOS/shell/dispose/DisposeCenter.h"

#include <QMouseEvent>
#include <QNativeGestureEvent>

LayerMouseHandlerView::LayerMouseHandlerView(QWidget* parent)
    : appkit::LayerHostView(parent)
{
    // Moves without a pressed button reach the view too; it takes the keyboard.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}

LayerMouseHandlerView::~LayerMouseHandlerView() = default;

LayerMouseHandler* LayerMouseHandlerView::handler()
{
    if (m_disposed)
        return nullptr;
    if (!m_handler) {
        m_handler = new LayerMouseHandler(this);
        m_handler->setView(this);
    }
    return m_handler;
}

void LayerMouseHandlerView::dispose()
{
    m_disposed = true;
    DisposeCenter::sharedCenter().disposeLater(m_handler.data());
    m_handler = nullptr;
}

bool LayerMouseHandlerView::event(QEvent* event)
{
    if (event->type() == QEvent::NativeGesture) {
        auto* gesture = static_cast<QNativeGestureEvent*>(event);
        if (gesture->gestureType() == Qt::SwipeNativeGesture) {
            if (LayerMouseHandler* handler = this->handler())
                handler->swipeWithEvent(gesture);
            return true;
        }
    }
    return appkit::LayerHostView::event(event);
}

void LayerMouseHandlerView::mouseMoveEvent(QMouseEvent* event)
{
    if (LayerMouseHandler* handler = this->handler()) {
        if (event->buttons() != Qt::NoButton)
            handler->mouseDragged(event);
        else
            handler->mouseMoved(event);
    }
}

void LayerMouseHandlerView::mousePressEvent(QMouseEvent* event)
{
    if (LayerMouseHandler* handler = this->handler())
        handler->mouseDown(event);
}

void LayerMouseHandlerView::mouseReleaseEvent(QMouseEvent* event)
{
    if (LayerMouseHandler* handler = this->handler())
        handler->mouseUp(event);
}

void LayerMouseHandlerView::wheelEvent(QWheelEvent* event)
{
    if (LayerMouseHandler* handler = this->handler())
        handler->scrollWheel(event);
}

void LayerMouseHandlerView::keyPressEvent(QKeyEvent* event)
{
    if (LayerMouseHandler* handler = this->handler())
        handler->keyDown(event);
}

void LayerMouseHandlerView::keyReleaseEvent(QKeyEvent* event)
{
    if (LayerMouseHandler* handler = this->handler())
        handler->keyUp(event);
}
