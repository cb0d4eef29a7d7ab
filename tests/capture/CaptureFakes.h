#pragma once

#include "platform/appkit/ScreenGrabber.h"
#include "platform/appkit/Sound.h"

#include <QGuiApplication>
#include <QImage>
#include <QList>
#include <QMutex>
#include <QSemaphore>
#include <QThread>
#include <QWindow>

#include <atomic>

namespace capturetest {

// True while a window of this process covers the screens to flash them.
inline bool flashIsUp()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return false;
    for (const QWindow* window : QGuiApplication::topLevelWindows()) {
        if (window->isVisible() && window->flags().testFlag(Qt::WindowTransparentForInput))
            return true;
    }
    return false;
}

// A grabber that answers with a plain picture of the asked size and records each request.
class FakeGrabber final : public appkit::ScreenGrabber {
public:
    struct Request {
        QRect rect;
        appkit::WindowOwners leftOut;
        QThread* thread = nullptr;
        bool flashUp = false;
    };

    QImage grab(const QRect& rect, const appkit::WindowOwners& leftOut, foundation::Error* error) override
    {
        {
            const QMutexLocker locker(&m_mutex);
            m_requests.append({rect, leftOut, QThread::currentThread(),
                QThread::currentThread() == QCoreApplication::instance()->thread() && flashIsUp()});
        }
        ++grabs;
        if (holdGrabs)
            m_gate.acquire();
        if (failure) {
            if (error)
                *error = appkit::screenGrabberError(NotAvailable, QStringLiteral("no screen here"));
            return {};
        }
        const QRect area = rect.intersected(QRect(0, 0, 4000, 4000));
        QImage picture(area.size().boundedTo(QSize(1600, 1200)), QImage::Format_RGB32);
        picture.fill(colour);
        return picture;
    }

    QList<Request> requests() const
    {
        const QMutexLocker locker(&m_mutex);
        return m_requests;
    }

    void release(int count = 1) { m_gate.release(count); }

    std::atomic<int> grabs{0};
    std::atomic<bool> holdGrabs{false};
    bool failure = false;
    QColor colour = QColor(30, 160, 90);

private:
    mutable QMutex m_mutex;
    QList<Request> m_requests;
    QSemaphore m_gate;
};

// Sounds that never play but are remembered by name.
class RecordingSoundBackend final : public appkit::SoundBackend {
public:
    QStringList playableExtensions() const override { return {QStringLiteral("wav")}; }
    std::unique_ptr<appkit::Sound> makeSound(const QString& name, const QUrl&) override
    {
        const QMutexLocker locker(&mutex);
        names.append(name);
        return std::make_unique<Silent>(name);
    }

    QStringList played() const
    {
        const QMutexLocker locker(&mutex);
        return names;
    }

private:
    class Silent final : public appkit::Sound {
    public:
        using appkit::Sound::Sound;
        bool play() override { return true; }
        void stop() override {}
        bool isPlaying() const override { return false; }
    };

    mutable QMutex mutex;
    QStringList names;
};

} // namespace capturetest
