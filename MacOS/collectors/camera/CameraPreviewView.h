#pragma once

#include "CameraCaptureManager.h"

#include "MacOS/shell/views/WindowSwitchableView.h"

#include <QImage>
#include <QPointer>
#include <QTimer>

// The live picture of the camera while the view is on screen: a spinner while it waits for the
// first frame, and after ten seconds without one the reason in white on black. The picture can
// be mirrored and framed with rounded corners; copyImage takes it as it is shown.
class CameraPreviewView : public WindowSwitchableView, public CameraCaptureManagerObserver {
    Q_OBJECT
    Q_PROPERTY(bool hasImage READ hasImage NOTIFY hasImageChanged)
    Q_PROPERTY(bool mirrored READ mirrored WRITE setMirrored)
    Q_PROPERTY(bool drawRoundedCorders READ drawRoundedCorders WRITE setDrawRoundedCorders)
    Q_PROPERTY(QString preferredDeviceID READ preferredDeviceID WRITE setPreferredDeviceID)
public:
    static constexpr int spinningIntervalMilliseconds = 100;
    static constexpr int detectIntervalMilliseconds = 10 * 1000;

    explicit CameraPreviewView(QWidget* parent = nullptr);
    ~CameraPreviewView() override;

    void start();
    void stop();
    bool isStarted() const { return m_started; }

    void showOnWindow() override;
    void hideFromWindow() override;
    void dispose() override;

    void capturedImage(const QImage& image) override;
    // The wait for a frame gives up.
    void detectTimer();

    bool hasImage() const { return !m_img.isNull(); }
    // The picture as shown: mirrored when the view mirrors; null without one.
    QImage copyImage() const;
    // The text the view shows instead of a picture, once it gave up waiting; empty otherwise.
    QString message() const;

    bool mirrored() const { return m_mirrored; }
    void setMirrored(bool mirrored) { m_mirrored = mirrored; }
    bool drawRoundedCorders() const { return m_drawRoundedCorders; }
    void setDrawRoundedCorders(bool draw);
    QString preferredDeviceID() const { return m_preferredDeviceID; }
    void setPreferredDeviceID(const QString& deviceID);

Q_SIGNALS:
    void hasImageChanged();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void stopTimers();
    void spinningTimer();

    QImage m_img;
    bool m_started = false;
    QTimer m_spinningTimer;
    QTimer m_detectTimer;
    float m_progress = 0.0f;
    QPointer<CameraCaptureManager> m_cameraCaptureManager;
    bool m_hasCamera = false;
    bool m_drawRoundedCorders = false;
    bool m_mirrored = false;
    QString m_preferredDeviceID;
};
