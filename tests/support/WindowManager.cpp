#include "WindowManager.h"

#include "ChildProcess.h"

#include <QStandardPaths>

#include <memory>
#include <optional>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace testsupport {
namespace {

// The request: as many desktops as this. Openbox starts with four.
constexpr long askedDesktops = 2;

QString openbox()
{
    return QStandardPaths::findExecutable(QStringLiteral("openbox"));
}

struct DisplayCloser {
    void operator()(Display* display) const { XCloseDisplay(display); }
};

std::optional<long> cardinalOfRoot(Display* display, Atom property)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    std::optional<long> value;
    if (XGetWindowProperty(display, DefaultRootWindow(display), property, 0, 1, False, XA_CARDINAL, &type, &format, &count, &remaining, &data)
            == Success
        && data) {
        if (type == XA_CARDINAL && format == 32 && count == 1)
            value = *reinterpret_cast<const long*>(data);
        XFree(data);
    }
    return value;
}

} // namespace

bool WindowManager::isInstalled()
{
    return !openbox().isEmpty();
}

bool WindowManager::answers()
{
    const std::unique_ptr<Display, DisplayCloser> display(XOpenDisplay(nullptr));
    if (!display)
        return false;
    const Atom desktops = XInternAtom(display.get(), "_NET_NUMBER_OF_DESKTOPS", False);
    if (cardinalOfRoot(display.get(), desktops) == askedDesktops)
        return true;
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = DefaultRootWindow(display.get());
    request.xclient.message_type = desktops;
    request.xclient.format = 32;
    request.xclient.data.l[0] = askedDesktops;
    XSendEvent(display.get(), DefaultRootWindow(display.get()), False, SubstructureRedirectMask | SubstructureNotifyMask, &request);
    XFlush(display.get());
    return false;
}

WindowManager::WindowManager()
{
    // An answer left on the screen by a window manager before this one would count as its own.
    if (const std::unique_ptr<Display, DisplayCloser> display(XOpenDisplay(nullptr)); display) {
        XDeleteProperty(display.get(), DefaultRootWindow(display.get()), XInternAtom(display.get(), "_NET_NUMBER_OF_DESKTOPS", False));
        XSync(display.get(), False);
    }
    m_process.start(openbox(), {QStringLiteral("--sm-disable")});
    m_process.waitForStarted();
}

WindowManager::~WindowManager()
{
    endProcess(m_process);
}

} // namespace testsupport
