#include "ScreenGrabber.h"

#include "X11ScreenGrabber.h"

#include "platform/foundation/ReplaceableInstance.h"

#include <QGuiApplication>

#include <limits>

namespace appkit {
namespace {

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

foundation::ReplaceableInstance<ScreenGrabber>& installedGrabber()
{
    static foundation::ReplaceableInstance<ScreenGrabber> grabber(makeMachineGrabber);
    return grabber;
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
    return installedGrabber().get();
}

void ScreenGrabber::setShared(std::shared_ptr<ScreenGrabber> grabber)
{
    installedGrabber().replace(std::move(grabber));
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
