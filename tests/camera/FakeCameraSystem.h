#pragma once

#include "platform/appkit/CameraSystem.h"

#include <QColor>
#include <QImage>
#include <QList>

#include <memory>

namespace cameratest {

// Cameras that exist only in the test: each session's frames come when the test sends them.
class FakeCameraSystem : public appkit::CameraSystem {
public:
    struct Session : appkit::CameraSession {
        FakeCameraSystem* system;
        appkit::CameraDevice device;
        FrameHandler handler;
        Session(FakeCameraSystem* owner, appkit::CameraDevice camera) : system(owner), device(std::move(camera)) {}
        ~Session() override { system->running.removeAll(this); }
        void setFrameHandler(FrameHandler frames) override { handler = std::move(frames); }
        bool start(QString* why) override
        {
            if (!system->startFailure.isEmpty()) {
                if (why)
                    *why = system->startFailure;
                return false;
            }
            system->running.append(this);
            return true;
        }
        void stop() override { system->running.removeAll(this); }
    };

    QList<appkit::CameraDevice> devices;
    QList<Session*> running;
    int opened = 0;
    // What the media library says when a camera it lists cannot start; empty: they start.
    QString startFailure;
    // The cameras listed cannot be opened at all.
    bool refusesSessions = false;

    QList<appkit::CameraDevice> videoInputDevices() const override { return devices; }
    std::optional<appkit::CameraDevice> defaultVideoInputDevice() const override
    {
        return devices.isEmpty() ? std::nullopt : std::optional(devices.first());
    }
    std::unique_ptr<appkit::CameraSession> openSession(const appkit::CameraDevice& device, QString* why) override
    {
        ++opened;
        if (refusesSessions) {
            if (why)
                *why = QStringLiteral("Camera is not available");
            return nullptr;
        }
        return std::make_unique<Session>(this, device);
    }

    // A frame of the running session: left half of one colour, right half of another.
    void sendFrame(const QColor& left, const QColor& right = Qt::white)
    {
        QImage frame(8, 4, QImage::Format_RGB32);
        frame.fill(right);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                frame.setPixelColor(x, y, left);
        for (Session* session : std::as_const(running)) {
            if (session->handler)
                session->handler(frame);
        }
    }
};


} // namespace cameratest
