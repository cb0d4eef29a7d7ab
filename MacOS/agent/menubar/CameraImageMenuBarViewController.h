#pragma once

#include "MenuBarView.h"
#include "MenuBarViewController.h"

#include <QPointer>

class AutoWidthButton;
class CameraCaptureManager;
class CameraPreviewView;

// The view of the camera in the status menu: the live picture above the capture button.
class CameraImageMenuBarView : public MenuBarView {
    Q_OBJECT
public:
    explicit CameraImageMenuBarView(QWidget* parent = nullptr);

    CameraPreviewView* previewView() const { return m_previewView; }

private:
    CameraPreviewView* m_previewView;
};

// The camera in the status menu: a live preview and a button that takes the picture, which is
// sent as a menu-bar message for today's element. Highlighted while a camera is attached and
// no picture was taken today.
class CameraImageMenuBarViewController : public MenuBarViewController {
    Q_OBJECT
public:
    static inline const QString nibName = QStringLiteral("CameraImageMenuBarView");
    static inline const QString lastCaptureKey = QStringLiteral("LastCapture");
    static inline const QString mirrorKey = QStringLiteral("Mirror");
    static inline const QString deviceIdKey = QStringLiteral("DeviceID");

    Q_INVOKABLE explicit CameraImageMenuBarViewController(ElementInfo* elementInfo, QObject* parent = nullptr);
    ~CameraImageMenuBarViewController() override;

    CameraPreviewView* previewView() const;
    AutoWidthButton* captureButton() const { return m_captureButton; }

    void calculateViewVisibility();
    void capture();

    void dispose() override;

protected:
    QWidget* loadView() override;

private:
    void configurationChanged(const QString& property);
    void applyPreviewSettings();

    QPointer<CameraCaptureManager> m_cameraCaptureManager;
    bool m_awaked = false;
    CameraImageMenuBarView* m_view = nullptr;
    AutoWidthButton* m_captureButton = nullptr;
    QList<QMetaObject::Connection> m_observations;
};
