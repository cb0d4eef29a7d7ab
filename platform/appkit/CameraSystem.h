#pragma once

#include <QImage>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace appkit {

struct CameraDevice {
    // Stays the same while the device is connected; settings name a camera by it.
    QString uniqueID;
    QString displayName;

    bool operator==(const CameraDevice&) const = default;
};

// A running picture stream of one camera. Frames go to the handler on the thread that started
// the session.
class CameraSession {
public:
    using FrameHandler = std::function<void(const QImage& frame)>;

    virtual ~CameraSession() = default;
    virtual void setFrameHandler(FrameHandler handler) = 0;
    // False, with the reason, when the camera does not run.
    virtual bool start(QString* errorMessage) = 0;
    virtual void stop() = 0;
};

// The cameras of the machine. The process's one comes from Qt Multimedia; tests put a stand-in
// in place that makes the frames themselves.
class CameraSystem : public QObject {
    Q_OBJECT
public:
    static std::shared_ptr<CameraSystem> shared();
    // None makes the next shared() look at the machine again.
    static void replaceShared(std::shared_ptr<CameraSystem> system);

    virtual QList<CameraDevice> videoInputDevices() const = 0;
    virtual std::optional<CameraDevice> defaultVideoInputDevice() const = 0;
    // A session on the device, not yet started; nothing, with the reason, when it cannot be opened.
    virtual std::unique_ptr<CameraSession> openSession(const CameraDevice& device, QString* errorMessage) = 0;

Q_SIGNALS:
    // A camera was connected or disconnected.
    void deviceConnected();
    void deviceDisconnected();

protected:
    using QObject::QObject;
};

} // namespace appkit
