#include "FrameWatcher.h"

#include "Window.h"

#include <QEvent>
#include <QWidget>

#include <cmath>

namespace appkit {

FrameWatcher::FrameWatcher(QWidget* widget)
    : QObject(widget)
    , m_widget(widget)
    , m_lastFrame(widget->geometry())
{
    setObjectName(QStringLiteral("appkit_FrameWatcher"));
    widget->installEventFilter(this);
}

FrameWatcher* FrameWatcher::existing(const QWidget* widget)
{
    if (!widget)
        return nullptr;
    return widget->findChild<FrameWatcher*>(QStringLiteral("appkit_FrameWatcher"), Qt::FindDirectChildrenOnly);
}

FrameWatcher* FrameWatcher::of(QWidget* widget)
{
    if (!widget)
        return nullptr;
    if (FrameWatcher* watcher = existing(widget))
        return watcher;
    return new FrameWatcher(widget);
}

QWidget* FrameWatcher::widget() const
{
    return m_widget;
}

void FrameWatcher::check()
{
    if (!m_widget)
        return;
    const QRect frame = m_widget->geometry();
    if (frame == m_lastFrame)
        return;
    const QRect old = m_lastFrame;
    m_lastFrame = frame;
    Q_EMIT frameChanged(m_widget, old);
}

bool FrameWatcher::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_widget && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        check();
    return QObject::eventFilter(watched, event);
}

void setFrame(QWidget* widget, const QRect& frame)
{
    if (!widget || widget->geometry() == frame)
        return;
    // A window the user cannot resize keeps its least and largest size at the one it gets.
    if (auto* window = qobject_cast<Window*>(widget); window && !window->isUserResizable() && window->size() != frame.size())
        window->setFixedSize(frame.size());
    widget->setGeometry(frame);
    if (FrameWatcher* watcher = FrameWatcher::existing(widget))
        watcher->check();
}

void setFrameSize(QWidget* widget, const QSize& size)
{
    if (widget)
        setFrame(widget, QRect(widget->geometry().topLeft(), size));
}

void setFrameOrigin(QWidget* widget, const QPoint& origin)
{
    if (widget)
        setFrame(widget, QRect(origin, widget->geometry().size()));
}

QRect roundedFrame(const QRectF& frame)
{
    const auto whole = [](double value) { return int(std::lround(value)); };
    return QRect(whole(frame.x()), whole(frame.y()), std::max(0, whole(frame.width())), std::max(0, whole(frame.height())));
}

} // namespace appkit
