#include "DisplayFade.h"

#include "platform/foundation/ApplicationObject.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QMutex>
#include <QPainter>
#include <QPointer>
#include <QRasterWindow>
#include <QScreen>
#include <QSemaphore>
#include <QThread>
#include <QTimer>
#include <QVariantAnimation>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace appkit {
namespace {

using Clock = std::chrono::steady_clock;

// How long a caller on another thread waits beyond the fade itself for the screens' thread.
constexpr int fadeWaitMarginMilliseconds = 2000;

// The one reservation of the process.
class Reservation {
public:
    std::optional<DisplayFade::Token> acquire(double seconds)
    {
        const QMutexLocker locker(&m_mutex);
        if (isHeldLocked())
            return std::nullopt;
        m_token = ++m_lastToken;
        m_end = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
        return m_token;
    }

    bool release(DisplayFade::Token token)
    {
        const QMutexLocker locker(&m_mutex);
        if (!isHeldLocked() || m_token != token)
            return false;
        m_token = 0;
        return true;
    }

    bool isHeldBy(DisplayFade::Token token)
    {
        const QMutexLocker locker(&m_mutex);
        return isHeldLocked() && m_token == token;
    }

    // Time left of the reservation the token names; zero when it is not held.
    std::chrono::milliseconds remaining(DisplayFade::Token token)
    {
        const QMutexLocker locker(&m_mutex);
        if (!isHeldLocked() || m_token != token)
            return std::chrono::milliseconds(0);
        return std::chrono::duration_cast<std::chrono::milliseconds>(m_end - Clock::now());
    }

private:
    bool isHeldLocked() const { return m_token != 0 && Clock::now() < m_end; }

    QMutex m_mutex;
    DisplayFade::Token m_token = 0;
    DisplayFade::Token m_lastToken = 0;
    Clock::time_point m_end;
};

Reservation& reservation()
{
    static Reservation shared;
    return shared;
}

class ColourWindow final : public QRasterWindow {
public:
    ColourWindow(QScreen* screen, const QColor& colour) : m_colour(colour)
    {
        setScreen(screen);
        setFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::X11BypassWindowManagerHint
            | Qt::WindowDoesNotAcceptFocus | Qt::WindowTransparentForInput);
        setGeometry(screen->geometry());
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(QRect(QPoint(0, 0), size()), m_colour);
    }

private:
    QColor m_colour;
};

// The windows that cover the screens; lives on the application's thread.
class Overlays final : public QObject {
public:
    // Runs one fade; done is called when it has ended.
    void run(DisplayFade::Token token, double seconds, double fromBlend, double toBlend, const QColor& colour, std::function<void(bool)> done)
    {
        if (!reservation().isHeldBy(token)) {
            done(false);
            return;
        }
        if (m_windows.empty() || m_owner != token)
            cover(token, colour, fromBlend);
        if (m_windows.empty()) {
            done(false);
            return;
        }
        setOpacity(fromBlend);
        auto* animation = new QVariantAnimation(this);
        animation->setStartValue(fromBlend);
        animation->setEndValue(toBlend);
        animation->setDuration(int(seconds * 1000.0));
        connect(animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& blend) { setOpacity(blend.toDouble()); });
        connect(animation, &QVariantAnimation::finished, this, [this, token, toBlend, done = std::move(done)]() {
            if (toBlend <= 0.0)
                uncover(token);
            else
                uncoverWhenReservationEnds(token);
            done(true);
        });
        animation->start(QAbstractAnimation::DeleteWhenStopped);
    }

    // Takes away the windows a reservation put up; a later reservation's windows stay.
    void uncover(DisplayFade::Token token)
    {
        if (m_owner == token)
            m_windows.clear();
    }

private:
    void cover(DisplayFade::Token token, const QColor& colour, double blend)
    {
        m_windows.clear();
        m_owner = token;
        for (QScreen* screen : QGuiApplication::screens())
            m_windows.push_back(std::make_unique<ColourWindow>(screen, colour));
        setOpacity(blend);
        for (const auto& window : m_windows)
            window->show();
    }

    void setOpacity(double blend)
    {
        if (!platformBlendsWindows())
            return;
        for (const auto& window : m_windows)
            window->setOpacity(blend);
    }

    // Where windows cannot be made see-through the colour simply shows and goes.
    static bool platformBlendsWindows()
    {
        const QString platform = QGuiApplication::platformName();
        return platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland"));
    }

    void uncoverWhenReservationEnds(DisplayFade::Token token)
    {
        const auto left = reservation().remaining(token);
        QTimer::singleShot(std::max(left, std::chrono::milliseconds(0)) + std::chrono::milliseconds(10), this, [this, token]() {
            if (!reservation().isHeldBy(token))
                uncover(token);
        });
    }

    std::vector<std::unique_ptr<ColourWindow>> m_windows;
    DisplayFade::Token m_owner = 0;
};

bool hasScreens()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) && !QGuiApplication::screens().isEmpty();
}

} // namespace

std::optional<DisplayFade::Token> DisplayFade::acquireReservation(double seconds)
{
    return reservation().acquire(seconds);
}

bool DisplayFade::releaseReservation(Token token)
{
    if (!reservation().release(token))
        return false;
    if (hasScreens()) {
        Overlays& overlays = foundation::applicationObject<Overlays>();
        QMetaObject::invokeMethod(&overlays, [&overlays, token]() { overlays.uncover(token); }, Qt::QueuedConnection);
    }
    return true;
}

bool DisplayFade::fade(Token token, double seconds, double fromBlend, double toBlend, const QColor& color)
{
    if (!hasScreens() || !reservation().isHeldBy(token))
        return false;
    Overlays& overlays = foundation::applicationObject<Overlays>();

    if (QThread::currentThread() == overlays.thread()) {
        QEventLoop loop;
        bool ended = false;
        bool faded = false;
        overlays.run(token, seconds, fromBlend, toBlend, color, [&loop, &ended, &faded](bool result) {
            ended = true;
            faded = result;
            loop.quit();
        });
        if (!ended)
            loop.exec(QEventLoop::ExcludeUserInputEvents);
        return faded;
    }

    struct Outcome {
        QSemaphore done;
        std::atomic<bool> faded{false};
    };
    auto outcome = std::make_shared<Outcome>();
    QMetaObject::invokeMethod(&overlays, [&overlays, token, seconds, fromBlend, toBlend, color, outcome]() {
        overlays.run(token, seconds, fromBlend, toBlend, color, [outcome](bool result) {
            outcome->faded = result;
            outcome->done.release();
        });
    }, Qt::QueuedConnection);
    if (!outcome->done.tryAcquire(1, int(seconds * 1000.0) + fadeWaitMarginMilliseconds))
        return false;
    return outcome->faded;
}

} // namespace appkit
