#include "CameraImageCaptureSheetController.h"

#include "Core/configuration/ElementConfigurationNode.h"
#include "Core/logging/LocalizationAdditions.h"
#include "MacOS/collectors/camera/CameraPreviewView.h"
#include "MacOS/collectors/capture/DisplayFader.h"
#include "MacOS/collectors/images/JpegEncoding.h"
#include "MacOS/shell/sound/SoundPlayer.h"
#include "platform/appkit/Beep.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CameraImageCaptureSheetController::CameraImageCaptureSheetController(ElementConfigurationNode* configuration, QObject* parent)
    : SheetViewController(parent)
    , m_configuration(configuration)
{
    setTitle(LocalizationAdditions::localizedStringForKey(this, QStringLiteral("SheetTitle")));
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, &CameraImageCaptureSheetController::timer);
}

CameraImageCaptureSheetController::~CameraImageCaptureSheetController() = default;

QWidget* CameraImageCaptureSheetController::loadView()
{
    const auto text = [this](const char* key) { return LocalizationAdditions::localizedStringForKey(this, QString::fromLatin1(key)); };
    auto* view = new QWidget;
    auto* layout = new QVBoxLayout(view);
    m_previewView = new CameraPreviewView(view);
    m_previewView->setMinimumSize(400, 300);
    layout->addWidget(m_previewView);

    auto* bar = new QWidget;
    auto* buttons = new QHBoxLayout(bar);
    m_timeoutLabel = new QLabel(text("Countdown"), bar);
    m_timeoutLabel->hide();
    m_closeButton = new QPushButton(text("Close"), bar);
    m_captureButton = new QPushButton(text("Capture"), bar);
    m_captureButton->setDefault(true);
    buttons->addWidget(m_timeoutLabel, 1);
    buttons->addWidget(m_closeButton);
    buttons->addWidget(m_captureButton);
    connect(m_closeButton, &QPushButton::clicked, this, &CameraImageCaptureSheetController::cancel);
    connect(m_captureButton, &QPushButton::clicked, this, &CameraImageCaptureSheetController::ok);
    setBarView(bar);
    return view;
}

void CameraImageCaptureSheetController::viewDidLoad()
{
    SheetViewController::viewDidLoad();
    m_originalText = m_timeoutLabel->text();
    // The button works once the camera has delivered a frame.
    m_captureButton->setEnabled(m_previewView->hasImage());
    m_enabledBinding = connect(m_previewView, &CameraPreviewView::hasImageChanged, this, [this] {
        if (!isCounting())
            m_captureButton->setEnabled(m_previewView->hasImage());
    });
    // The preview follows the camera settings while the sheet is open.
    applyPreviewSettings();
    if (m_configuration)
        m_settingsBinding = connect(m_configuration, &ConfigurationNode::valueChanged, this, [this](const QString& property) {
            if (property == mirrorKey || property == deviceIDKey)
                applyPreviewSettings();
        });
    m_awaked = true;
}

void CameraImageCaptureSheetController::applyPreviewSettings()
{
    if (!m_configuration || !m_previewView)
        return;
    m_previewView->setMirrored(m_configuration->value(mirrorKey).toBool());
    m_previewView->setPreferredDeviceID(m_configuration->value(deviceIDKey).toString());
}

void CameraImageCaptureSheetController::showCounter()
{
    m_timeoutLabel->setText(m_originalText.contains(QLatin1String("%d")) ? QString(m_originalText).replace(QLatin1String("%d"), QString::number(m_counter))
                                                                         : m_originalText);
}

void CameraImageCaptureSheetController::ok()
{
    if (isCounting())
        return;
    m_counter = countdownSeconds;
    m_timer.start();
    showCounter();
    m_timeoutLabel->show();
    m_captureButton->setEnabled(false);
    appkit::beep();
}

void CameraImageCaptureSheetController::stopTimer()
{
    m_timer.stop();
}

void CameraImageCaptureSheetController::timer()
{
    appkit::beep();
    --m_counter;
    showCounter();
    if (m_counter > 0)
        return;
    m_timeoutLabel->hide();
    if (QWidget* shown = view())
        shown->repaint();
    stopTimer();
    takePicture();
}

void CameraImageCaptureSheetController::takePicture()
{
    DisplayFader fader;
    fader.aquireToken();
    SoundPlayer::defaultPlayer().playSoundNamed(QStringLiteral("CameraImageSound"));
    fader.fadeSolid();
    // The frame shown now, mirrored as shown; the white is on the screen, not in the camera.
    const QImage picture = m_previewView ? m_previewView->copyImage() : QImage();
    fader.fadeNormal();
    fader.dispose();
    if (picture.isNull()) {
        error(QStringLiteral("unable get get the output image"));
        closeSheet(0);
        return;
    }
    m_imageData = JpegEncoding::jpegData(picture);
    closeSheet(1);
}

void CameraImageCaptureSheetController::cancel()
{
    if (m_timeoutLabel)
        m_timeoutLabel->hide();
    stopTimer();
    closeSheet(0);
}

void CameraImageCaptureSheetController::dispose()
{
    // Whatever ended the sheet, no tick follows it.
    stopTimer();
    if (m_awaked) {
        m_awaked = false;
        disconnect(m_enabledBinding);
        disconnect(m_settingsBinding);
        if (m_previewView)
            m_previewView->dispose();
    }
    SheetViewController::dispose();
}
