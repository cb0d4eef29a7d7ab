#include "ProgressWindowController.h"

#include "platform/appkit/FrameWatcher.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <cmath>
#include <utility>

namespace {

constexpr QSize windowSize(420, 84);

} // namespace

ProgressWindow::ProgressWindow(ProgressWindowController* controller)
    : appkit::Window(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_controller(controller)
{
}

void ProgressWindow::setVisible(bool visible)
{
    if (visible && !isVisible() && m_controller && !m_controller->allowVisibility()) {
        info(QStringLiteral("ProgressWindow: prevent makeKeyAndOrderFront"));
        return;
    }
    appkit::Window::setVisible(visible);
}

ProgressWindowContentView::ProgressWindowContentView(QWidget* parent)
    : QWidget(parent)
{
    setAutoFillBackground(true);
}

void ProgressWindowContentView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const qreal width = this->width();
    painter.setPen(QPen(QColor(128, 128, 128), 1));
    painter.drawLine(QPointF(0, 1.5), QPointF(width, 1.5));
    painter.setPen(QPen(QColor(255, 255, 255, 128), 1));
    painter.drawLine(QPointF(0, 2.5), QPointF(width, 2.5));
}

ProgressWindowController::ProgressWindowController(QObject* parent)
    : appkit::WindowController(parent)
    , m_title(QLatin1String(""))
{
}

appkit::Window* ProgressWindowController::loadWindow()
{
    auto* window = new ProgressWindow(this);
    auto* content = new ProgressWindowContentView;
    m_label = new QLabel(content);
    m_progressIndicator = new QProgressBar(content);
    m_progressIndicator->setTextVisible(false);
    appkit::setFrame(m_label, QRect(20, 14, windowSize.width() - 40, 20));
    appkit::setFrame(m_progressIndicator, QRect(20, 44, windowSize.width() - 40, 20));
    window->resize(windowSize);
    window->setUserResizable(false);
    window->setContentView(content);
    return window;
}

void ProgressWindowController::windowDidLoad()
{
    appkit::Window* shown = window();
    shown->setWindowTitle(QCoreApplication::applicationName());
    m_label->setText(m_title);
    m_progressIndicator->setRange(0, 100);
    m_progressIndicator->setValue(barValue(m_progress));
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        shown->move(area.center() - QPoint(windowSize.width() / 2, windowSize.height() / 2));
    }
}

void ProgressWindowController::showWindow()
{
    m_allowVisibility = true;
    appkit::WindowController::showWindow();
}

void ProgressWindowController::close()
{
    appkit::WindowController::close();
    m_allowVisibility = false;
}

namespace {

// Windows of these platforms are never seen by anyone: there is nothing to wait for.
bool windowsAreSeen()
{
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

// Tells once when the window has been exposed and drawn.
class ExposureWatch : public QObject {
public:
    ExposureWatch(QWindow* window, std::function<void()> exposed)
        : QObject(window)
        , m_exposed(std::move(exposed))
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
            // The widget paints in its own handling of the event, after this filter.
            QTimer::singleShot(0, parent(), m_exposed);
            deleteLater();
        }
        return false;
    }

private:
    std::function<void()> m_exposed;
};

} // namespace

void ProgressWindowController::performWhenShown(std::function<void()> work)
{
    appkit::Window* shown = isWindowLoaded() ? window() : nullptr;
    QWindow* handle = shown ? shown->windowHandle() : nullptr;
    if (!windowsAreSeen() || !shown || !shown->isVisible() || !handle || handle->isExposed()) {
        work();
        return;
    }
    m_waitingWork.append(std::move(work));
    if (m_waitingWork.size() > 1)
        return;
    auto runWaiting = [this] {
        const QList<std::function<void()>> waiting = std::exchange(m_waitingWork, {});
        for (const std::function<void()>& next : waiting)
            next();
    };
    new ExposureWatch(handle, runWaiting);
    // A window manager that never maps the window must not stop the program.
    QTimer::singleShot(longestWaitMilliseconds, this, runWaiting);
}

int ProgressWindowController::barValue(float progress)
{
    const float hundredfold = progress * 100.0f;
    if (!std::isfinite(hundredfold))
        return 0;
    return std::clamp(int(std::lround(hundredfold)), 0, 100);
}

void ProgressWindowController::setProgress(float progress)
{
    m_progress = progress;
    if (!m_progressIndicator)
        return;
    m_progressIndicator->setValue(barValue(progress));
    m_progressIndicator->repaint();
}

void ProgressWindowController::setTitle(const QString& title)
{
    m_title = title;
    if (!m_label)
        return;
    m_label->setText(title);
    m_label->repaint();
}
