#pragma once

#include "MacOS/shell/layers/LayerMouseHandlerView.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>

namespace diagramtest {

// Pointer events sent to a layer-hosting view as the window system sends them, points in the
// view's coordinates (y down).
class LayerEvents {
public:
    explicit LayerEvents(LayerMouseHandlerView& view) : m_view(view) {}

    void press(const QPointF& point) { send(QEvent::MouseButtonPress, point, Qt::LeftButton, Qt::LeftButton); }
    void drag(const QPointF& point) { send(QEvent::MouseMove, point, Qt::NoButton, Qt::LeftButton); }
    void move(const QPointF& point) { send(QEvent::MouseMove, point, Qt::NoButton, Qt::NoButton); }
    void release(const QPointF& point) { send(QEvent::MouseButtonRelease, point, Qt::LeftButton, Qt::NoButton); }
    void click(const QPointF& point)
    {
        press(point);
        release(point);
    }
    // Waits the time, in milliseconds, before the next event as the window system stamps it.
    void wait(quint64 milliseconds) { m_time += milliseconds; }
    void wheel(const QPointF& point, const QPoint& angleDelta)
    {
        QWheelEvent event(point, m_view.mapToGlobal(point), QPoint(), angleDelta, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&m_view, &event);
    }

private:
    void send(QEvent::Type type, const QPointF& point, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, point, m_view.mapToGlobal(point), button, buttons, Qt::NoModifier);
        m_time += 10;
        event.setTimestamp(m_time);
        QApplication::sendEvent(&m_view, &event);
    }

    LayerMouseHandlerView& m_view;
    quint64 m_time = 1000;
};

} // namespace diagramtest
