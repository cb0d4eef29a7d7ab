#include "Window.h"

#include "FrameWatcher.h"
#include "ViewHierarchy.h"

#include <QCloseEvent>

namespace appkit {

Window::Window(QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags | Qt::Window)
{
    connect(FrameWatcher::of(this), &FrameWatcher::frameChanged, this, [this] { fitContentView(); });
}

Window::~Window() = default;

QWidget* Window::contentView() const
{
    return m_contentView;
}

void Window::setContentView(QWidget* view)
{
    if (view == m_contentView)
        return;
    QWidget* old = m_contentView;
    m_contentView = view;
    if (old)
        releaseDetachedView(old);
    if (!view)
        return;
    view->setParent(this);
    fitContentView();
    view->show();
}

void Window::makeKeyAndOrderFront()
{
    show();
    raise();
    activateWindow();
}

void Window::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    if (event->isAccepted())
        Q_EMIT willClose();
}

void Window::orderOut()
{
    hide();
}

void Window::setUserResizable(bool resizable)
{
    m_userResizable = resizable;
    if (resizable) {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    } else {
        setFixedSize(size());
    }
}

void Window::fitContentView()
{
    if (m_contentView)
        setFrame(m_contentView, rect());
}

} // namespace appkit
