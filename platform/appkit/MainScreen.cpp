#include "MainScreen.h"

#include <QGuiApplication>
#include <QMutex>
#include <QPointer>
#include <QScreen>
#include <QThread>

namespace appkit {
namespace {

QMutex frameMutex;
std::optional<QRect> knownFrame;

void refresh()
{
    std::optional<QRect> frame;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect geometry = screen->geometry();
        const qreal ratio = screen->devicePixelRatio();
        frame = QRect(geometry.topLeft() * ratio, geometry.size() * ratio);
    }
    const QMutexLocker locker(&frameMutex);
    knownFrame = frame;
}

// Follows the main screen and its geometry on the application's thread.
void followMainScreen()
{
    auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!application)
        return;
    static QPointer<QScreen> followed;
    static QMetaObject::Connection geometryConnection;
    const auto follow = [application]() {
        QObject::disconnect(geometryConnection);
        followed = QGuiApplication::primaryScreen();
        if (followed)
            geometryConnection = QObject::connect(followed.data(), &QScreen::geometryChanged, application, refresh);
        refresh();
    };
    QObject::connect(application, &QGuiApplication::primaryScreenChanged, application, follow);
    follow();
    // The platform may name its screens only once the event loop runs.
    QMetaObject::invokeMethod(application, follow, Qt::QueuedConnection);
}

} // namespace

std::optional<QRect> mainScreenFrame()
{
    const QCoreApplication* application = QCoreApplication::instance();
    if (application && QThread::currentThread() == application->thread() && qobject_cast<const QGuiApplication*>(application))
        refresh();
    const QMutexLocker locker(&frameMutex);
    return knownFrame;
}

} // namespace appkit

static void followMainScreenAtStart()
{
    appkit::followMainScreen();
}
Q_COREAPP_STARTUP_FUNCTION(followMainScreenAtStart)
