#include "CameraPreviewView.h"

#include "Core/images/ImageSizeHelper.h"
#include "Core/logging/LocalizationAdditions.h"
#include "MacOS/shell/progress/ProgressIndicator.h"

#include <QPainter>
#include <QPainterPath>
#include <QThread>

namespace {

constexpr qreal cornerRadius = 10.0;
constexpr qreal spinnerSide = 40.0;
constexpr float spinnerStep = 0.1f;

QImage mirroredImage(const QImage& image)
{
    return image.mirrored(true, false);
}

} // namespace

CameraPreviewView::CameraPreviewView(QWidget* parent)
    : WindowSwitchableView(parent)
{
    m_spinningTimer.setInterval(spinningIntervalMilliseconds);
    m_detectTimer.setInterval(detectIntervalMilliseconds);
    connect(&m_spinningTimer, &QTimer::timeout, this, [this] { spinningTimer(); });
    connect(&m_detectTimer, &QTimer::timeout, this, [this] { detectTimer(); });
}

CameraPreviewView::~CameraPreviewView()
{
    stop();
}

void CameraPreviewView::start()
{
    if (m_started)
        return;
    stopTimers();
    m_hasCamera = true;
    m_spinningTimer.start();
    m_detectTimer.start();
    m_cameraCaptureManager = CameraCaptureManager::sharedInstance();
    m_cameraCaptureManager->setPreferredDeviceID(m_preferredDeviceID);
    m_cameraCaptureManager->addObserver(this);
    m_started = true;
}

void CameraPreviewView::stop()
{
    if (!m_started)
        return;
    m_started = false;
    if (QThread::currentThread() != thread())
        error(QStringLiteral("wrong thread"));
    if (m_cameraCaptureManager)
        m_cameraCaptureManager->removeObserver(this);
    m_cameraCaptureManager.clear();
    stopTimers();
    if (!m_img.isNull()) {
        m_img = QImage();
        Q_EMIT hasImageChanged();
    }
    update();
}

void CameraPreviewView::showOnWindow()
{
    start();
}

void CameraPreviewView::hideFromWindow()
{
    stop();
}

void CameraPreviewView::dispose()
{
    stop();
    WindowSwitchableView::dispose();
}

void CameraPreviewView::stopTimers()
{
    m_spinningTimer.stop();
    m_detectTimer.stop();
}

void CameraPreviewView::capturedImage(const QImage& image)
{
    stopTimers();
    m_hasCamera = true;
    const bool had = !m_img.isNull();
    m_img = image;
    if (!had && !m_img.isNull())
        Q_EMIT hasImageChanged();
    update();
}

void CameraPreviewView::spinningTimer()
{
    m_progress += spinnerStep;
    if (!parentWidget())
        error(QStringLiteral("no superview"));
    if (!window() || window() == this)
        error(QStringLiteral("no window"));
    update();
}

void CameraPreviewView::detectTimer()
{
    stopTimers();
    m_hasCamera = false;
    update();
}

QImage CameraPreviewView::copyImage() const
{
    if (m_img.isNull())
        return {};
    return m_mirrored ? mirroredImage(m_img) : m_img.copy();
}

QString CameraPreviewView::message() const
{
    if (!m_started || m_hasCamera)
        return {};
    const QString managerMessage = m_cameraCaptureManager ? m_cameraCaptureManager->errorMessage() : QString();
    return managerMessage.isEmpty() ? LocalizationAdditions::localizedStringForKey(this, QStringLiteral("NoCamera")) : managerMessage;
}

void CameraPreviewView::setDrawRoundedCorders(bool draw)
{
    m_drawRoundedCorders = draw;
    update();
}

void CameraPreviewView::setPreferredDeviceID(const QString& deviceID)
{
    m_preferredDeviceID = deviceID;
    if (m_cameraCaptureManager)
        m_cameraCaptureManager->setPreferredDeviceID(deviceID);
}

void CameraPreviewView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = rect();
    QPainterPath box;
    box.addRoundedRect(bounds, cornerRadius, cornerRadius);
    if (m_drawRoundedCorders) {
        painter.save();
        painter.setClipPath(box);
    }
    painter.fillRect(bounds, Qt::black);
    if (m_started && !m_hasCamera) {
        const QString text = message();
        QFont font = painter.font();
        font.setPointSizeF(font.pointSizeF() * 0.85);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(bounds, Qt::AlignCenter, text);
    } else if (!m_img.isNull() && m_hasCamera) {
        const QSizeF fitted = ImageSizeHelper::proportionallyScaleDownSize(m_img.size(), bounds.size());
        const QSizeF size(std::trunc(fitted.width()), std::trunc(fitted.height()));
        const QPointF origin(std::trunc(bounds.x() + bounds.width() / 2.0 - size.width() / 2.0),
                             std::trunc(bounds.y() + bounds.height() / 2.0 - size.height() / 2.0));
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(QRectF(origin, size), m_mirrored ? mirroredImage(m_img) : m_img);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    } else {
        const QRectF spinnerFrame(bounds.center() - QPointF(spinnerSide / 2.0, spinnerSide / 2.0), QSizeF(spinnerSide, spinnerSide));
        ProgressIndicator::drawWithSpinning(painter, true, double(m_progress), spinnerFrame, 1.0f);
    }
    if (m_drawRoundedCorders) {
        painter.restore();
        painter.setPen(QPen(QColor::fromRgbF(0.5, 0.5, 0.5, 1.0), 1.0));
        painter.drawPath(box);
    }
}
