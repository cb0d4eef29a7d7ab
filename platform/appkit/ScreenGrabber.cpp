#include "ScreenGrabber.h"

#include "X11ScreenGrabber.h"

#include <QGuiApplication>
#include <QMutex>

#include <limits>

namespace appkit {
namespace {

QMutex sharedMutex;

std::shared_ptr<ScreenGrabber>& installedGrabber()
{
    static std::shared_ptr<ScreenGrabber> grabber;
    return grabber;
}

bool isWaylandSession()
{
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return true;
    return qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland");
}

std::shared_ptr<ScreenGrabber> makeMachineGrabber()
{
    if (isWaylandSession()) {
        return std::make_shared<UnavailableScreenGrabber>(QStringLiteral(
            "Screen capture is not available in a Wayland session: the desktop does not let programs read the screen."));
    }
    QString failure;
    if (auto grabber = X11ScreenGrabber::open(&failure))
        return grabber;
    return std::make_shared<UnavailableScreenGrabber>(failure);
}

} // namespace

ScreenGrabber::~ScreenGrabber() = default;

QRect ScreenGrabber::everything()
{
    constexpr int half = std::numeric_limits<int>::max() / 2;
    return {-half, -half, std::numeric_limits<int>::max(), std::numeric_limits<int>::max()};
}

std::shared_ptr<ScreenGrabber> ScreenGrabber::shared()
{
    const QMutexLocker locker(&sharedMutex);
    if (!installedGrabber())
        installedGrabber() = makeMachineGrabber();
    return installedGrabber();
}

void ScreenGrabber::setShared(std::shared_ptr<ScreenGrabber> grabber)
{
    const QMutexLocker locker(&sharedMutex);
    installedGrabber() = std::move(grabber);
}

QImage UnavailableScreenGrabber::grab(const QRect&, const WindowOwners&, foundation::Error* error)
{
    if (error)
        *error = screenGrabberError(NotAvailable, m_reason);
    return {};
}

foundation::Error screenGrabberError(ScreenGrabber::ErrorCode code, const QString& description)
{
    return {ScreenGrabber::errorDomain, code, {{foundation::ErrorKey::LocalizedDescription, description}}};
}

} // namespace appkit
