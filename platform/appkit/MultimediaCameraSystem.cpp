#include "CameraSystem.h"

#include "platform/foundation/ReplaceableInstance.h"

#include <QCamera>
#include <QCameraDevice>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QVideoFrame>
#include <QVideoSink>

namespace appkit {
namespace {

CameraDevice deviceOf(const QCameraDevice& device)
{
    return {QString::fromUtf8(device.id()), device.description()};
}

class MultimediaCameraSession : public CameraSession {
public:
    explicit MultimediaCameraSession(const QCameraDevice& device)
        : m_camera(device)
    {
        m_session.setCamera(&m_camera);
        m_session.setVideoSink(&m_sink);
        QObject::connect(&m_sink, &QVideoSink::videoFrameChanged, &m_sink, [this](const QVideoFrame& frame) {
            if (m_handler && frame.isValid())
                m_handler(frame.toImage());
        });
    }

    void setFrameHandler(FrameHandler handler) override { m_handler = std::move(handler); }

    bool start(QString* errorMessage) override
    {
        m_camera.start();
        if (m_camera.error() != QCamera::NoError) {
            if (errorMessage)
                *errorMessage = m_camera.errorString();
            return false;
        }
        return true;
    }

    void stop() override { m_camera.stop(); }

private:
    QCamera m_camera;
    QMediaCaptureSession m_session;
    QVideoSink m_sink;
    FrameHandler m_handler;
};

class MultimediaCameraSystem : public CameraSystem {
public:
    MultimediaCameraSystem()
    {
        m_known = videoInputDevices();
        connect(&m_devices, &QMediaDevices::videoInputsChanged, this, [this] {
            const QList<CameraDevice> now = videoInputDevices();
            const bool more = now.size() >= m_known.size();
            m_known = now;
            if (more)
                Q_EMIT deviceConnected();
            else
                Q_EMIT deviceDisconnected();
        });
    }

    QList<CameraDevice> videoInputDevices() const override
    {
        QList<CameraDevice> devices;
        for (const QCameraDevice& device : QMediaDevices::videoInputs())
            devices.append(deviceOf(device));
        return devices;
    }

    std::optional<CameraDevice> defaultVideoInputDevice() const override
    {
        const QCameraDevice device = QMediaDevices::defaultVideoInput();
        if (device.isNull())
            return std::nullopt;
        return deviceOf(device);
    }

    std::unique_ptr<CameraSession> openSession(const CameraDevice& device, QString* errorMessage) override
    {
        for (const QCameraDevice& candidate : QMediaDevices::videoInputs()) {
            if (QString::fromUtf8(candidate.id()) == device.uniqueID)
                return std::make_unique<MultimediaCameraSession>(candidate);
        }
        if (errorMessage)
            *errorMessage = QStringLiteral("Device couldn't be opened.");
        return nullptr;
    }

private:
    QMediaDevices m_devices;
    QList<CameraDevice> m_known;
};

foundation::ReplaceableInstance<CameraSystem>& installedSystem()
{
    static foundation::ReplaceableInstance<CameraSystem> system([] { return std::make_shared<MultimediaCameraSystem>(); });
    return system;
}

} // namespace

std::shared_ptr<CameraSystem> CameraSystem::shared()
{
    return installedSystem().get();
}

void CameraSystem::replaceShared(std::shared_ptr<CameraSystem> system)
{
    installedSystem().replace(std::move(system));
}

} // namespace appkit
