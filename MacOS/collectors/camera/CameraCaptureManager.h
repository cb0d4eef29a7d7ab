#pragma once

#include "Core/logging/LoggingAdditions.h"
#include "platform/foundation/Disposable.h"

#include <QImage>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

namespace appkit {
class CameraSession;
class CameraSystem;
} // namespace appkit

// Whoever receives camera frames.
class CameraCaptureManagerObserver {
public:
    virtual ~CameraCaptureManagerObserver() = default;
    virtual void capturedImage(const QImage& image) = 0;
};

// The process's one camera session, on the preferred or the default camera, open exactly while
// at least one observer is registered. Each frame reaches every observer on the thread from
// which it registered. Observers register and unregister from any thread; the session itself
// opens and closes on the main thread.
class CameraCaptureManager : public QObject, public LoggingAdditions, public foundation::Disposable {
    Q_OBJECT
    Q_PROPERTY(bool hasCamera READ hasCamera NOTIFY hasCameraChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY errorMessageChanged)
public:
    enum State { Closed = 0, Opened = 2 };

    static CameraCaptureManager* sharedInstance();
    ~CameraCaptureManager() override;

    // An observer is registered once; true when it was added.
    bool addObserver(CameraCaptureManagerObserver* observer);
    // True when it was registered. A frame on its way to it is dropped.
    bool removeObserver(CameraCaptureManagerObserver* observer);

    QString preferredDeviceID() const { return m_preferredDeviceID; }
    // A running session moves to the new camera at once.
    void setPreferredDeviceID(const QString& deviceID);

    bool hasCamera() const { return m_hasCamera; }
    // Why the last opening failed; empty after a clean one.
    QString errorMessage() const { return m_errorMessage; }
    int state() const { return m_state; }

    // Hands a frame to every observer on its thread; the camera's session calls this.
    void deliverFrame(const QImage& image);

    void checkForCamera();
    void updateCamera();

    // Forgets the shared instance, so that the next sharedInstance() makes a new manager.
    void dispose() override;

Q_SIGNALS:
    void hasCameraChanged();
    void errorMessageChanged();

private:
    explicit CameraCaptureManager(std::shared_ptr<appkit::CameraSystem> system);
    void open();
    void close();
    void setErrorMessage(const QString& message);
    void newImage(CameraCaptureManagerObserver* observer, const QImage& image);

    struct Registration {
        CameraCaptureManagerObserver* observer;
        // Lives in the observer's thread; frames are posted to it.
        std::shared_ptr<QObject> context;
    };

    std::shared_ptr<appkit::CameraSystem> m_system;
    mutable QMutex m_mutex;
    QList<Registration> m_observers;
    int m_state = Closed;
    bool m_hasCamera = false;
    QString m_errorMessage;
    QString m_preferredDeviceID;
    std::unique_ptr<appkit::CameraSession> m_captureSession;
};
