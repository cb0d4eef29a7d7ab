#pragma once

#include "SimpleConfigurationViews.h"

#include "MacOS/collectors/camera/CameraPreviewView.h"

#include <QComboBox>
#include <QStringList>

// The camera the pictures are taken with, and whether they are mirrored, with a live preview.
// The first pop-up item stands for the system's default camera.
class CameraConfigurationViewController : public BoundConfigurationViewController {
    Q_OBJECT
public:
    static inline const QString deviceIDKey = QStringLiteral("DeviceID");
    static inline const QString mirrorKey = QStringLiteral("Mirror");

    Q_INVOKABLE explicit CameraConfigurationViewController(QObject* parent = nullptr);
    ~CameraConfigurationViewController() override { dispose(); }

    void dispose() override;

    // Item 0: the default camera; item i + 1: deviceIDs()[i].
    void deviceSelected(int index);
    const QStringList& deviceIDs() const { return m_deviceIDs; }

    QComboBox* devicesPopupButton() const { return m_devicesPopupButton; }
    QCheckBox* mirrorButton() const { return m_mirrorButton; }
    CameraPreviewView* previewView() const { return m_previewView; }

protected:
    QWidget* loadView() override;
    void viewDidLoad() override;

private:
    QPointer<CameraPreviewView> m_previewView;
    QPointer<QCheckBox> m_mirrorButton;
    QPointer<QComboBox> m_devicesPopupButton;
    QStringList m_deviceIDs;
};
