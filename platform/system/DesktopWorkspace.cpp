#include "ApplicationWorkspace.h"

#include "LoginSession.h"
#include "SleepWatcher.h"

#include "platform/foundation/PlatformLog.h"
#include "platform/foundation/ReplaceableInstance.h"

#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSet>
#include <QSocketNotifier>
#include <QStandardPaths>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XRes.h>

namespace sys {
namespace {

bool isWaylandSession()
{
    return qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

void ignoreErrorsOf(Display* display, bool ignore);

struct DisplayCloser {
    void operator()(Display* display) const
    {
        ignoreErrorsOf(display, false);
        XCloseDisplay(display);
    }
};

// Whether the server can tell the process of a window's client (X-Resource 1.2 and later).
bool serverTellsClientProcesses(Display* display)
{
    int eventBase = 0;
    int errorBase = 0;
    int major = 0;
    int minor = 0;
    return XResQueryExtension(display, &eventBase, &errorBase) && XResQueryVersion(display, &major, &minor)
        && (major > 1 || (major == 1 && minor >= 2));
}

// The window's class hint: the instance name (the program's, by convention) and the class.
struct WindowClass {
    QString instance;
    QString name;
};

// The window manager's lists on the root window: the client windows, the active one, and the
// process of each window.
class X11WindowList {
public:
    explicit X11WindowList(std::unique_ptr<Display, DisplayCloser> display)
        : m_display(std::move(display))
        , m_clientList(XInternAtom(m_display.get(), "_NET_CLIENT_LIST", False))
        , m_activeWindow(XInternAtom(m_display.get(), "_NET_ACTIVE_WINDOW", False))
        , m_windowPid(XInternAtom(m_display.get(), "_NET_WM_PID", False))
        , m_serverTellsProcesses(serverTellsClientProcesses(m_display.get()))
    {
        XSelectInput(m_display.get(), root(), PropertyChangeMask);
        XFlush(m_display.get());
    }

    Display* display() const { return m_display.get(); }
    // Round trips read the events that came meanwhile into the queue, where the socket no
    // longer shows them.
    bool hasQueuedEvents() const { return XEventsQueued(m_display.get(), QueuedAlready) > 0; }

    QList<Window> clients() const { return windowsOf(root(), m_clientList); }

    std::optional<Window> activeWindow() const
    {
        const QList<Window> windows = windowsOf(root(), m_activeWindow);
        if (windows.isEmpty() || windows.first() == None)
            return std::nullopt;
        return windows.first();
    }

    // The program of a window: its process as the window names it (many X programs do not) or
    // as the server knows its client, else only its class. Nothing for a window that tells
    // neither.
    std::optional<RunningApplication> applicationOf(Window window) const
    {
        const WindowClass windowClass = classOf(window);
        std::optional<qint64> pid = processOf(window);
        if (!pid)
            pid = clientProcessOf(window);
        RunningApplication application;
        if (pid) {
            application.processId = *pid;
            application.path = QFileInfo(QStringLiteral("/proc/%1/exe").arg(*pid)).symLinkTarget();
        } else if (!windowClass.name.isEmpty()) {
            // A client of another machine, or of a server that does not tell: the program the
            // instance name names here, or that name (the class without one). The name is the
            // client's word, so only a bare program name is looked up.
            const bool bareName = !windowClass.instance.isEmpty() && !windowClass.instance.contains(QLatin1Char('/'));
            const QString program = bareName ? QStandardPaths::findExecutable(windowClass.instance) : QString();
            application.path = !program.isEmpty() ? program : !windowClass.instance.isEmpty() ? windowClass.instance : windowClass.name;
        } else {
            return std::nullopt;
        }
        application.name = windowClass.name;
        if (application.name.isEmpty())
            application.name = QFileInfo(application.path).fileName();
        application.bundleIdentifier = application.name;
        return application;
    }

    // Which list changed: the clients, the active window, or none of ours.
    enum class Change { Nothing, Clients, Active };
    Change nextChange()
    {
        Change change = Change::Nothing;
        while (XPending(m_display.get())) {
            XEvent event;
            XNextEvent(m_display.get(), &event);
            if (event.type != PropertyNotify)
                continue;
            if (event.xproperty.atom == m_clientList)
                change = Change::Clients;
            else if (event.xproperty.atom == m_activeWindow && change == Change::Nothing)
                change = Change::Active;
        }
        return change;
    }

private:
    Window root() const { return DefaultRootWindow(m_display.get()); }

    QList<Window> windowsOf(Window window, Atom property) const
    {
        Atom type = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long remaining = 0;
        unsigned char* data = nullptr;
        QList<Window> windows;
        if (XGetWindowProperty(m_display.get(), window, property, 0, 4096, False, XA_WINDOW, &type, &format, &count, &remaining, &data) == Success
            && data) {
            if (type == XA_WINDOW && format == 32) {
                const auto* values = reinterpret_cast<const unsigned long*>(data);
                for (unsigned long i = 0; i < count; ++i)
                    windows.append(Window(values[i]));
            }
            XFree(data);
        }
        return windows;
    }

    std::optional<qint64> processOf(Window window) const
    {
        Atom type = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long remaining = 0;
        unsigned char* data = nullptr;
        std::optional<qint64> pid;
        if (XGetWindowProperty(m_display.get(), window, m_windowPid, 0, 1, False, XA_CARDINAL, &type, &format, &count, &remaining, &data) == Success
            && data) {
            if (type == XA_CARDINAL && format == 32 && count == 1)
                pid = qint64(*reinterpret_cast<const unsigned long*>(data));
            XFree(data);
        }
        return pid;
    }

    std::optional<qint64> clientProcessOf(Window window) const
    {
        if (!m_serverTellsProcesses)
            return std::nullopt;
        XResClientIdSpec spec{window, XRES_CLIENT_ID_PID_MASK};
        long count = 0;
        XResClientIdValue* values = nullptr;
        std::optional<qint64> pid;
        if (XResQueryClientIds(m_display.get(), 1, &spec, &count, &values) == Success) {
            for (long i = 0; i < count && !pid; ++i) {
                const pid_t found = XResGetClientPid(&values[i]);
                if (found > 0)
                    pid = qint64(found);
            }
            XResClientIdsDestroy(count, values);
        }
        return pid;
    }

    WindowClass classOf(Window window) const
    {
        XClassHint hint{};
        if (!XGetClassHint(m_display.get(), window, &hint))
            return {};
        WindowClass windowClass{QString::fromLocal8Bit(hint.res_name ? hint.res_name : ""), QString::fromLocal8Bit(hint.res_class ? hint.res_class : "")};
        if (hint.res_name)
            XFree(hint.res_name);
        if (hint.res_class)
            XFree(hint.res_class);
        return windowClass;
    }

    std::unique_ptr<Display, DisplayCloser> m_display;
    Atom m_clientList;
    Atom m_activeWindow;
    Atom m_windowPid;
    bool m_serverTellsProcesses;
};

// Windows that vanish between listing and asking raise X errors on our connection; those
// windows are simply left out. Errors of other connections go to the handler before ours.
QMutex workspaceDisplaysMutex;
QSet<Display*> workspaceDisplays;
XErrorHandler previousErrorHandler = nullptr;

int ignoreWorkspaceErrors(Display* display, XErrorEvent* event)
{
    bool ours = false;
    {
        const QMutexLocker locker(&workspaceDisplaysMutex);
        ours = workspaceDisplays.contains(display);
    }
    if (!ours && previousErrorHandler)
        return previousErrorHandler(display, event);
    return 0;
}

void ignoreErrorsOf(Display* display, bool ignore)
{
    const QMutexLocker locker(&workspaceDisplaysMutex);
    static const bool installed = [] {
        previousErrorHandler = XSetErrorHandler(ignoreWorkspaceErrors);
        return true;
    }();
    Q_UNUSED(installed);
    if (ignore)
        workspaceDisplays.insert(display);
    else
        workspaceDisplays.remove(display);
}

class DesktopWorkspace : public ApplicationWorkspace {
public:
    DesktopWorkspace(std::unique_ptr<X11WindowList> windows, bool knowsActive)
        : m_windows(std::move(windows))
        , m_knowsActive(knowsActive)
    {
        connect(&m_sleep, &SleepWatcher::willSleep, this, &ApplicationWorkspace::willSleep);
        connect(&m_sleep, &SleepWatcher::didWake, this, &ApplicationWorkspace::didWake);
        connect(&m_session, &LoginSessionWatcher::becameActive, this, &ApplicationWorkspace::sessionDidBecomeActive);
        connect(&m_session, &LoginSessionWatcher::resignedActive, this, &ApplicationWorkspace::sessionDidResignActive);
        if (!m_windows)
            return;
        auto* notifier = new QSocketNotifier(ConnectionNumber(m_windows->display()), QSocketNotifier::Read, this);
        connect(notifier, &QSocketNotifier::activated, this, [this] { readChanges(); });
    }

    QList<RunningApplication> launchedApplications() const override
    {
        QList<RunningApplication> applications;
        if (!m_windows)
            return applications;
        // One entry per process; programs whose process is unknown, one per class.
        QSet<qint64> seenProcesses;
        QSet<QString> seenClasses;
        for (const Window window : m_windows->clients()) {
            const std::optional<RunningApplication> application = m_windows->applicationOf(window);
            if (!application)
                continue;
            const bool seen = application->processId ? seenProcesses.contains(application->processId) : seenClasses.contains(application->bundleIdentifier);
            if (seen)
                continue;
            if (application->processId)
                seenProcesses.insert(application->processId);
            else
                seenClasses.insert(application->bundleIdentifier);
            applications.append(*application);
        }
        readQueuedChangesLater();
        return applications;
    }

    std::optional<RunningApplication> activeApplication() const override
    {
        if (!m_windows || !m_knowsActive)
            return std::nullopt;
        const std::optional<Window> window = m_windows->activeWindow();
        std::optional<RunningApplication> application = window ? m_windows->applicationOf(*window) : std::nullopt;
        readQueuedChangesLater();
        return application;
    }

    bool knowsActiveApplication() const override { return m_windows && m_knowsActive; }

private:
    void readQueuedChangesLater() const
    {
        if (m_windows->hasQueuedEvents())
            QMetaObject::invokeMethod(const_cast<DesktopWorkspace*>(this), [this] { const_cast<DesktopWorkspace*>(this)->readChanges(); }, Qt::QueuedConnection);
    }

    void readChanges()
    {
        switch (m_windows->nextChange()) {
        case X11WindowList::Change::Clients:
            Q_EMIT applicationsChanged();
            Q_EMIT activeApplicationChanged();
            break;
        case X11WindowList::Change::Active:
            Q_EMIT activeApplicationChanged();
            break;
        case X11WindowList::Change::Nothing:
            break;
        }
    }

    std::unique_ptr<X11WindowList> m_windows;
    bool m_knowsActive;
    SleepWatcher m_sleep;
    LoginSessionWatcher m_session;
};

foundation::ReplaceableInstance<ApplicationWorkspace>& installedWorkspace()
{
    static foundation::ReplaceableInstance<ApplicationWorkspace> workspace(
        []() -> std::shared_ptr<ApplicationWorkspace> { return openDesktopWorkspace(); });
    return workspace;
}

} // namespace

std::unique_ptr<ApplicationWorkspace> openDesktopWorkspace(const QByteArray& displayName)
{
    const bool wayland = displayName.isEmpty() && isWaylandSession();
    if (wayland)
        qCInfo(foundation::lcPlatform, "under Wayland the front application is unknown; only programs of the X server are seen");
    std::unique_ptr<Display, DisplayCloser> display(XOpenDisplay(displayName.isEmpty() ? nullptr : displayName.constData()));
    std::unique_ptr<X11WindowList> windows;
    if (display) {
        ignoreErrorsOf(display.get(), true);
        windows = std::make_unique<X11WindowList>(std::move(display));
    } else {
        qCInfo(foundation::lcPlatform, "no X display; the running and front applications are unknown");
    }
    return std::make_unique<DesktopWorkspace>(std::move(windows), !wayland);
}

std::shared_ptr<ApplicationWorkspace> ApplicationWorkspace::shared()
{
    return installedWorkspace().get();
}

void ApplicationWorkspace::replaceShared(std::shared_ptr<ApplicationWorkspace> workspace)
{
    installedWorkspace().replace(std::move(workspace));
}

} // namespace sys
