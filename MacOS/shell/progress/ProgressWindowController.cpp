#include "ProgressWindowController.h"

#include "platform/appkit/FrameWatcher.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>

#include <cmath>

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
