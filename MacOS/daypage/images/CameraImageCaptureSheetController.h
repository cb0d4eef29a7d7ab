#pragma once

#include "MacOS/shell/sheets/SheetViewController.h"

#include <QByteArray>
#include "MacOS/collectors/camera/CameraPreviewView.h"
#include <QLabel>
#include <QPushButton>
#include "Core/configuration/ElementConfigurationNode.h"
#include <QPointer>
#include <QTimer>


// The sheet that takes a camera picture: a live preview; the capture button (usable once the
// camera delivered a frame) starts a three-second countdown with a beep each second; at its
// end the screen flashes white, the shutter sounds and the frame shown becomes the picture,
// mirrored like the preview. The sheet then ends with 1 and the picture as JPEG, or with 0.
class CameraImageCaptureSheetController : public SheetViewController {
    Q_OBJECT
public:
    static constexpr int countdownSeconds = 3;
    static inline const QString deviceIDKey = QStringLiteral("DeviceID");
    static inline const QString mirrorKey = QStringLiteral("Mirror");

    explicit CameraImageCaptureSheetController(ElementConfigurationNode* configuration, QObject* parent = nullptr);
    ~CameraImageCaptureSheetController() override;

    void ok();
    void cancel();
    // One second of the countdown.
    void timer();

    // The picture taken, as JPEG; empty until one was taken.
    QByteArray capturedImageData() const { return m_imageData; }

    CameraPreviewView* previewView() const { return m_previewView; }
    QPushButton* captureButton() const { return m_captureButton; }
    QPushButton* closeButton() const { return m_closeButton; }
    QLabel* timeoutLabel() const { return m_timeoutLabel; }
    int counter() const { return m_counter; }
    bool isCounting() const { return m_timer.isActive(); }

    void dispose() override;

protected:
    QWidget* loadView() override;
    void viewDidLoad() override;

private:
    void showCounter();
    void stopTimer();
    void takePicture();
    void applyPreviewSettings();

    QPointer<ElementConfigurationNode> m_configuration;
    QPointer<CameraPreviewView> m_previewView;
    qint8 m_counter = 0;
    QTimer m_timer;
    QPointer<QPushButton> m_captureButton;
    QPointer<QPushButton> m_closeButton;
    QString m_originalText;
    QByteArray m_imageData;
    bool m_awaked = false;
    QPointer<QLabel> m_timeoutLabel;
    QMetaObject::Connection m_enabledBinding;
    QMetaObject::Connection m_settingsBinding;
};
