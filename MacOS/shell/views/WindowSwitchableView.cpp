#include "WindowSwitchableView.h"

#include "platform/foundation/Exception.h"

#include <QEvent>

namespace {

QString describeException(const std::exception& exception)
{
    if (const auto* platformException = dynamic_cast<const foundation::Exception*>(&exception))
        return platformException->description();
    return QString::fromLocal8Bit(exception.what());
}

} // namespace

WindowSwitchableView::WindowSwitchableView(QWidget* parent) : QWidget(parent) {}

WindowSwitchableView::~WindowSwitchableView()
{
    stopObservingWindow();
}

void WindowSwitchableView::showOnWindow()
{
}

void WindowSwitchableView::hideFromWindow()
{
}

void WindowSwitchableView::dispose()
{
    stopObservingWindow();
}

bool WindowSwitchableView::event(QEvent* event)
{
    // Showing the view means it has arrived in a window that is on screen; a menu holding the
    // view shows it each time it opens.
    if (event->type() == QEvent::Show)
        scheduleMoveToWindow(window());
    return QWidget::event(event);
}

bool WindowSwitchableView::eventFilter(QObject* watched, QEvent* event)
{
    // The observed window closing, a dialog ending or a menu closing all hide the window.
    if (watched == m_observingWindow && event->type() == QEvent::Hide)
        scheduleMoveToWindow(nullptr);
    return QWidget::eventFilter(watched, event);
}

void WindowSwitchableView::scheduleMoveToWindow(QWidget* window)
{
    QMetaObject::invokeMethod(this, [this, target = QPointer<QWidget>(window)]() {
        viewDidMoveToWindowOnMainThread(target);
    }, Qt::QueuedConnection);
}

void WindowSwitchableView::viewDidMoveToWindowOnMainThread(QWidget* window)
{
    if (window == m_observingWindow)
        return;
    stopObservingWindow();
    if (window) {
        m_observingWindow = window;
        window->installEventFilter(this);
        if (m_shown)
            return;
        m_shown = true;
        callLoggingFailure(QStringLiteral("showOnWindow"), [this]() { showOnWindow(); });
        return;
    }
    if (!m_shown)
        return;
    m_shown = false;
    callLoggingFailure(QStringLiteral("hideFromWindow"), [this]() { hideFromWindow(); });
}

void WindowSwitchableView::callLoggingFailure(const QString& operation, const std::function<void()>& call)
{
    try {
        call();
    } catch (const std::exception& exception) {
        error(QStringLiteral("error calling '%@': %@"), operation, describeException(exception));
    }
}

void WindowSwitchableView::stopObservingWindow()
{
    if (m_observingWindow)
        m_observingWindow->removeEventFilter(this);
    m_observingWindow = nullptr;
}
