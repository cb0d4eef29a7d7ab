#include "ScreenCapturePreviewView.h"

#include "ScreenCaptureHelper.h"

#include "Core/images/ImageSizeHelper.h"
#include "Core/threads/RunLoopThread.h"
#include "MacOS/shell/progress/ProgressIndicator.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr qreal cornerRadius = 10.0;
constexpr qreal spinnerSide = 40.0;
constexpr float spinnerStep = 0.1f;

} // namespace

ScreenCapturePreviewView::ScreenCapturePreviewView(QWidget* parent) : WindowSwitchableView(parent)
{
    m_spinningTimer.setInterval(spinningIntervalMilliseconds);
    connect(&m_spinningTimer, &QTimer::timeout, this, [this]() { spinningTimer(); });
}

ScreenCapturePreviewView::~ScreenCapturePreviewView()
{
    stop();
}

QRectF ScreenCapturePreviewView::captureRect() const
{
    const QMutexLocker locker(&m_captureRectMutex);
    return m_captureRect;
}

void ScreenCapturePreviewView::setCaptureRect(const QRectF& rect)
{
    {
        const QMutexLocker locker(&m_captureRectMutex);
        m_captureRect = rect;
    }
    // Before the start there is nowhere to show a capture; the start takes a fresh one.
    if (m_started)
        capture();
}

void ScreenCapturePreviewView::setImage(const QImage& image)
{
    m_image = image;
    update();
}

bool ScreenCapturePreviewView::start()
{
    if (m_started)
        return true;
    stopSpinning();
    m_progress = 0.0f;
    m_spinningTimer.start();
    m_captureThread = RunLoopThread::threadWithRunLoop();
    m_captureThread->perform([this]() { startCapture(); });
    m_started = true;
    return true;
}

void ScreenCapturePreviewView::stop()
{
    if (!m_started)
        return;
    m_started = false;
    RunLoopThread* thread = m_captureThread.get();
    thread->performAndWait([this, thread]() { stopCaptureTimer(*thread); });
    m_captureThread.reset();
    stopSpinning();
    m_image = QImage();
    update();
}

void ScreenCapturePreviewView::showOnWindow()
{
    start();
}

void ScreenCapturePreviewView::hideFromWindow()
{
    stop();
}

void ScreenCapturePreviewView::dispose()
{
    stop();
    WindowSwitchableView::dispose();
}

void ScreenCapturePreviewView::capture()
{
    const QRectF rect = captureRect();
    const QByteArray data = rect.isNull() ? ScreenCaptureHelper::captureScreenHidingDiaryWindows(false)
                                          : ScreenCaptureHelper::captureScreenInRect(rect, false);
    const QImage image = QImage::fromData(data, "JPEG");
    // Captures that arrive after a stop are dropped.
    QMetaObject::invokeMethod(this, [this, image]() {
        if (m_started)
            setImage(image);
    }, Qt::QueuedConnection);
}

void ScreenCapturePreviewView::startCapture()
{
    capture();
    QMetaObject::invokeMethod(this, [this]() { stopSpinning(); }, Qt::QueuedConnection);
    m_captureTimer = std::make_unique<QTimer>();
    m_captureTimer->setInterval(captureIntervalMilliseconds);
    connect(m_captureTimer.get(), &QTimer::timeout, m_captureTimer.get(), [this]() { capture(); });
    m_captureTimer->start();
}

void ScreenCapturePreviewView::stopCaptureTimer(RunLoopThread& thread)
{
    m_captureTimer.reset();
    thread.stopLoop();
}

void ScreenCapturePreviewView::spinningTimer()
{
    m_progress += spinnerStep;
    update();
}

void ScreenCapturePreviewView::stopSpinning()
{
    m_spinningTimer.stop();
}

void ScreenCapturePreviewView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = rect();
    QPainterPath box;
    box.addRoundedRect(bounds, cornerRadius, cornerRadius);
    painter.fillPath(box, Qt::black);

    painter.save();
    painter.setClipPath(box);
    if (!m_image.isNull()) {
        const QSizeF size = ImageSizeHelper::proportionallyScaleDownSize(m_image.size(), bounds.size());
        const QRectF target(bounds.topLeft() + QPointF(bounds.width() / 2.0 - size.width() / 2.0, bounds.height() / 2.0 - size.height() / 2.0), size);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(target, m_image);
    } else {
        const QRectF spinnerFrame(bounds.center() - QPointF(spinnerSide / 2.0, spinnerSide / 2.0), QSizeF(spinnerSide, spinnerSide));
        ProgressIndicator::drawWithSpinning(painter, true, double(m_progress), spinnerFrame, 1.0f);
    }
    painter.restore();

    painter.setPen(QPen(QColor::fromRgbF(0.5, 0.5, 0.5, 1.0), 1.0));
    painter.drawPath(box);
}
