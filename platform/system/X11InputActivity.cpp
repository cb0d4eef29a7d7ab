#include "InputActivity.h"

#include "platform/foundation/PlatformLog.h"
#include "platform/foundation/ReplaceableInstance.h"

#include <QSocketNotifier>

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/scrnsaver.h>

namespace sys {
namespace {

// Under Wayland the X server (if any) sees only the programs that use it, so its answers
// would describe a part of the desktop as if it were the whole.
bool isWaylandSession()
{
    return qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland")
        || (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") && qEnvironmentVariableIsEmpty("DISPLAY"));
}

struct DisplayCloser {
    void operator()(Display* display) const { XCloseDisplay(display); }
};

class X11InputActivity : public InputActivity {
public:
    explicit X11InputActivity(std::unique_ptr<Display, DisplayCloser> display)
        : m_display(std::move(display))
    {
        int event = 0;
        int error = 0;
        m_hasScreenSaver = XScreenSaverQueryExtension(m_display.get(), &event, &error);
        m_hasRawInput = selectRawKeyPresses();
        if (!m_hasRawInput)
            qCInfo(foundation::lcPlatform, "the X server has no raw input events; key presses are told by the idle time");
        m_notifier = new QSocketNotifier(ConnectionNumber(m_display.get()), QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, [this] { drainEvents(); });
    }

    QPointF mouseLocation() override
    {
        Window root = 0;
        Window child = 0;
        int rootX = 0;
        int rootY = 0;
        int x = 0;
        int y = 0;
        unsigned int mask = 0;
        XQueryPointer(m_display.get(), DefaultRootWindow(m_display.get()), &root, &child, &rootX, &rootY, &x, &y, &mask);
        return QPointF(rootX, rootY);
    }

    quint32 keyDownCount() override
    {
        drainEvents();
        if (!m_hasRawInput) {
            // Input since the last look shows as an idle time shorter than the time passed.
            const std::optional<quint64> idle = idleMilliseconds();
            if (idle && m_lastIdle && *idle < *m_lastIdle)
                ++m_keyDownCount;
            m_lastIdle = idle;
        }
        return m_keyDownCount;
    }

    std::optional<quint64> idleMilliseconds() override
    {
        if (!m_hasScreenSaver)
            return std::nullopt;
        XScreenSaverInfo* info = XScreenSaverAllocInfo();
        if (!info)
            return std::nullopt;
        std::optional<quint64> idle;
        if (XScreenSaverQueryInfo(m_display.get(), DefaultRootWindow(m_display.get()), info))
            idle = info->idle;
        XFree(info);
        return idle;
    }

private:
    bool selectRawKeyPresses()
    {
        int opcode = 0;
        int event = 0;
        int error = 0;
        if (!XQueryExtension(m_display.get(), "XInputExtension", &opcode, &event, &error))
            return false;
        int major = 2;
        int minor = 0;
        if (XIQueryVersion(m_display.get(), &major, &minor) != Success)
            return false;
        m_inputOpcode = opcode;
        unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
        XISetMask(bits, XI_RawKeyPress);
        XIEventMask mask{XIAllMasterDevices, int(sizeof(bits)), bits};
        XISelectEvents(m_display.get(), DefaultRootWindow(m_display.get()), &mask, 1);
        XFlush(m_display.get());
        return true;
    }

    void drainEvents()
    {
        Display* display = m_display.get();
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            XGenericEventCookie* cookie = &event.xcookie;
            if (cookie->type == GenericEvent && cookie->extension == m_inputOpcode && cookie->evtype == XI_RawKeyPress)
                ++m_keyDownCount;
        }
    }

    std::unique_ptr<Display, DisplayCloser> m_display;
    QSocketNotifier* m_notifier = nullptr;
    int m_inputOpcode = -1;
    bool m_hasRawInput = false;
    bool m_hasScreenSaver = false;
    quint32 m_keyDownCount = 0;
    std::optional<quint64> m_lastIdle;
};

foundation::ReplaceableInstance<InputActivity>& installedActivity()
{
    static foundation::ReplaceableInstance<InputActivity> activity([]() -> std::shared_ptr<InputActivity> { return openX11InputActivity(); });
    return activity;
}

} // namespace

std::unique_ptr<InputActivity> openX11InputActivity(const QByteArray& displayName)
{
    if (displayName.isEmpty() && isWaylandSession()) {
        qCInfo(foundation::lcPlatform, "a Wayland session tells no program about the input of others; computer use is not measured");
        return nullptr;
    }
    std::unique_ptr<Display, DisplayCloser> display(XOpenDisplay(displayName.isEmpty() ? nullptr : displayName.constData()));
    if (!display) {
        qCInfo(foundation::lcPlatform, "no X display; computer use is not measured");
        return nullptr;
    }
    return std::make_unique<X11InputActivity>(std::move(display));
}

std::shared_ptr<InputActivity> InputActivity::shared()
{
    return installedActivity().get();
}

void InputActivity::replaceShared(std::shared_ptr<InputActivity> activity)
{
    installedActivity().replace(std::move(activity));
}

} // namespace sys
