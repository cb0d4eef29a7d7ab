#include "CameraImageMenuBarViewController.h"

#include "Core/configuration/ElementConfigurationNode.h"
#include "Core/logging/LocalizationAdditions.h"
#include "MacOS/collectors/camera/CameraCaptureManager.h"
#include "MacOS/collectors/camera/CameraPreviewView.h"
#include "MacOS/collectors/capture/DisplayFader.h"
#include "MacOS/collectors/days/CurrentDayDetector.h"
#include "MacOS/collectors/framework/MenuBarMessage.h"
#include "MacOS/collectors/images/JpegEncoding.h"
#include "MacOS/shell/controls/AutoWidthButton.h"
#include "MacOS/shell/sound/SoundPlayer.h"
#include "platform/appkit/Beep.h"

#include <QVBoxLayout>

namespace {

constexpr int previewWidth = 200;
constexpr int previewHeight = 150;

} // namespace

CameraImageMenuBarView::CameraImageMenuBarView(QWidget* parent)
    : MenuBarView(parent)
    , m_previewView(new CameraPreviewView(this))
{
}

CameraImageMenuBarViewController::CameraImageMenuBarViewController(ElementInfo* elementInfo, QObject* parent)
    : MenuBarViewController(elementInfo, nibName, parent)
    , m_cameraCaptureManager(CameraCaptureManager::sharedInstance())
{
    if (configuration())
        m_observations.append(connect(configuration(), &ConfigurationNode::valueChanged, this, &CameraImageMenuBarViewController::configurationChanged));
    m_observations.append(connect(&environment().currentDayDetector(), &CurrentDayDetector::currentDayChanged, this,
                                  &CameraImageMenuBarViewController::calculateViewVisibility));
    if (m_cameraCaptureManager)
        m_observations.append(connect(m_cameraCaptureManager, &CameraCaptureManager::hasCameraChanged, this,
                                      &CameraImageMenuBarViewController::calculateViewVisibility));
    calculateViewVisibility();
}

CameraImageMenuBarViewController::~CameraImageMenuBarViewController()
{
    dispose();
}

CameraPreviewView* CameraImageMenuBarViewController::previewView() const
{
    return m_view ? m_view->previewView() : nullptr;
}

QWidget* CameraImageMenuBarViewController::loadView()
{
    m_view = new CameraImageMenuBarView;
    m_view->setObjectName(nibName);
    auto* layout = new QVBoxLayout(m_view);
    layout->setContentsMargins(14, 2, 14, 6);
    layout->setSpacing(4);
    CameraPreviewView* preview = m_view->previewView();
    preview->setFixedSize(previewWidth, previewHeight);
    preview->setDrawRoundedCorders(true);
    layout->addWidget(preview, 0, Qt::AlignHCenter);
    m_captureButton = new AutoWidthButton(m_view);
    m_captureButton->setObjectName(QStringLiteral("capture"));
    m_captureButton->setTitle(LocalizationAdditions::localizedStringForKey(this, QStringLiteral("Capture")));
    m_captureButton->setInitialWidthIsMinimumWidth(true);
    layout->addWidget(m_captureButton, 0, Qt::AlignHCenter);
    applyPreviewSettings();
    // The button works once a frame has arrived.
    m_captureButton->setEnabled(preview->hasImage());
    connect(preview, &CameraPreviewView::hasImageChanged, m_captureButton, [this, preview] { m_captureButton->setEnabled(preview->hasImage()); });
    connect(m_captureButton, &QPushButton::clicked, this, &CameraImageMenuBarViewController::capture);
    m_awaked = true;
    return m_view;
}

void CameraImageMenuBarViewController::applyPreviewSettings()
{
    CameraPreviewView* preview = previewView();
    if (!preview || !configuration())
        return;
    const QVariant mirror = configuration()->value(mirrorKey);
    preview->setMirrored(mirror.isValid() && mirror.toBool());
    preview->setPreferredDeviceID(configuration()->value(deviceIdKey).toString());
}

void CameraImageMenuBarViewController::configurationChanged(const QString& property)
{
    if (property == lastCaptureKey)
        calculateViewVisibility();
    else if (property == mirrorKey || property == deviceIdKey)
        applyPreviewSettings();
}

void CameraImageMenuBarViewController::calculateViewVisibility()
{
    const QDateTime lastCapture = configuration() ? configuration()->value(lastCaptureKey).toDateTime() : QDateTime();
    const bool capturedToday = lastCapture.isValid() && lastCapture >= environment().clock.today();
    setHighlighted(!capturedToday && m_cameraCaptureManager && m_cameraCaptureManager->hasCamera());
}

void CameraImageMenuBarViewController::capture()
{
    CameraPreviewView* preview = previewView();
    DisplayFader fader;
    fader.aquireToken();
    SoundPlayer::defaultPlayer().playSoundNamed(QStringLiteral("CameraImageSound"));
    fader.fadeSolid();
    const QImage frame = preview ? preview->copyImage() : QImage();
    fader.fadeNormal();
    fader.dispose();
    const QByteArray data = JpegEncoding::jpegData(frame);
    if (data.isEmpty()) {
        appkit::beep();
        return;
    }
    if (postMessage(MenuBarMessage::capturedDataMessage, data))
        closeMenu();
}

void CameraImageMenuBarViewController::dispose()
{
    for (const QMetaObject::Connection& observation : std::as_const(m_observations))
        disconnect(observation);
    m_observations.clear();
    if (CameraPreviewView* preview = previewView())
        preview->dispose();
    m_cameraCaptureManager.clear();
    MenuBarViewController::dispose();
}
