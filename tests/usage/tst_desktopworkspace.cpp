#include "support/ChildProcess.h"
#include "support/TestEnvironment.h"
#include "support/WindowManager.h"

#include "platform/system/ApplicationWorkspace.h"

#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest>
#include <QWidget>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// A window as many X programs make it: a class, but no _NET_WM_PID.
class BareWindow {
public:
    BareWindow(const QByteArray& displayName, const char* instance, const char* windowClass)
        : m_display(XOpenDisplay(displayName.isEmpty() ? nullptr : displayName.constData()))
    {
        if (!m_display)
            return;
        m_window = XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), 10, 10, 160, 90, 0, 0, 0);
        if (instance || windowClass) {
            XClassHint hint{const_cast<char*>(instance), const_cast<char*>(windowClass)};
            XSetClassHint(m_display, m_window, &hint);
        }
        XMapWindow(m_display, m_window);
        XSync(m_display, False);
    }
    ~BareWindow()
    {
        if (!m_display)
            return;
        XDestroyWindow(m_display, m_window);
        XCloseDisplay(m_display);
    }
    BareWindow(const BareWindow&) = delete;
    BareWindow& operator=(const BareWindow&) = delete;

    Display* display() const { return m_display; }
    Window window() const { return m_window; }

    // Asks the window manager to bring the window to the front, as a pager does.
    void activate() const
    {
        XEvent request{};
        request.xclient.type = ClientMessage;
        request.xclient.window = m_window;
        request.xclient.message_type = XInternAtom(m_display, "_NET_ACTIVE_WINDOW", False);
        request.xclient.format = 32;
        request.xclient.data.l[0] = 2;
        request.xclient.data.l[1] = CurrentTime;
        XSendEvent(m_display, DefaultRootWindow(m_display), False, SubstructureRedirectMask | SubstructureNotifyMask, &request);
        XFlush(m_display);
    }

    // Writes one of the window manager's lists on the root window itself.
    void setRootWindows(const char* property, const QList<Window>& windows) const
    {
        QList<unsigned long> values(windows.cbegin(), windows.cend());
        XChangeProperty(m_display, DefaultRootWindow(m_display), XInternAtom(m_display, property, False), XA_WINDOW, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(values.constData()), int(values.size()));
        XSync(m_display, False);
    }

private:
    Display* m_display;
    Window m_window = None;
};

std::optional<sys::RunningApplication> named(const QList<sys::RunningApplication>& running, const QString& name)
{
    const auto found = std::find_if(running.cbegin(), running.cend(), [&](const sys::RunningApplication& each) { return each.name == name; });
    return found == running.cend() ? std::nullopt : std::optional(*found);
}

} // namespace

// The programs and the front window of a private X server with a window manager.
class DesktopWorkspaceTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<testsupport::WindowManager> m_windowManager;
    std::unique_ptr<sys::ApplicationWorkspace> m_workspace;

    bool runs(qint64 pid) const
    {
        const QList<sys::RunningApplication> running = m_workspace->launchedApplications();
        return std::any_of(running.cbegin(), running.cend(), [pid](const sys::RunningApplication& each) { return each.processId == pid; });
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (!testsupport::WindowManager::isInstalled())
            QSKIP("openbox is not installed");
        m_windowManager = std::make_unique<testsupport::WindowManager>();
        QVERIFY(m_windowManager->isStarted());
        QTRY_VERIFY_WITH_TIMEOUT(testsupport::WindowManager::answers(), 30000);
        m_workspace = sys::openDesktopWorkspace();
        QVERIFY(m_workspace->knowsActiveApplication());
    }

    void cleanupTestCase()
    {
        m_workspace.reset();
        m_windowManager.reset();
    }

    void programsWithWindowsRunAndTheActiveOneIsInFront()
    {
        QSignalSpy changed(m_workspace.get(), &sys::ApplicationWorkspace::applicationsChanged);
        QWidget window;
        window.setWindowTitle(QStringLiteral("workspace test"));
        window.resize(200, 100);
        window.show();
        // The window manager lists the window once it manages it.
        QTRY_VERIFY_WITH_TIMEOUT(runs(QCoreApplication::applicationPid()), 30000);
        QTRY_VERIFY(!changed.isEmpty());

        const QList<sys::RunningApplication> running = m_workspace->launchedApplications();
        const auto own = std::find_if(running.cbegin(), running.cend(),
                                      [](const sys::RunningApplication& each) { return each.processId == QCoreApplication::applicationPid(); });
        QCOMPARE(own->path, QCoreApplication::applicationFilePath());
        QVERIFY(!own->bundleIdentifier.isEmpty());
        QVERIFY(!own->name.isEmpty());

        window.activateWindow();
        QTRY_VERIFY_WITH_TIMEOUT(m_workspace->activeApplication() && m_workspace->activeApplication()->processId == QCoreApplication::applicationPid(),
                                 30000);

        window.close();
        QTRY_VERIFY_WITH_TIMEOUT(!runs(QCoreApplication::applicationPid()), 30000);
    }

    // A window without _NET_WM_PID: the server tells whose client made it, and its time in
    // front counts for that program.
    void aWindowWithoutItsProcessIsFoundThroughTheServer()
    {
        const BareWindow window({}, "lorvendale-bare", "LorvendaleBare");
        QVERIFY(window.display());
        QTRY_VERIFY_WITH_TIMEOUT(named(m_workspace->launchedApplications(), QStringLiteral("LorvendaleBare")), 30000);
        const sys::RunningApplication bare = *named(m_workspace->launchedApplications(), QStringLiteral("LorvendaleBare"));
        QCOMPARE(bare.processId, QCoreApplication::applicationPid());
        QCOMPARE(bare.path, QCoreApplication::applicationFilePath());
        QCOMPARE(bare.bundleIdentifier, QStringLiteral("LorvendaleBare"));

        window.activate();
        QTRY_VERIFY_WITH_TIMEOUT(m_workspace->activeApplication() && m_workspace->activeApplication()->name == QLatin1String("LorvendaleBare"), 30000);
    }

    // A server that does not tell the clients' processes (as for programs of another machine):
    // such programs count by their window class, one entry per class; a window with neither
    // process nor class counts for nobody.
    void programsWhoseProcessNobodyTellsCountByTheirClass()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
            QSKIP("Xvfb is not installed");
        QProcess server;
        server.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-extension"), QStringLiteral("X-Resource"),
                                              QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                                              QStringLiteral("320x240x24")});
        QVERIFY(server.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(server.canReadLine(), 30000);
        const QByteArray display = ':' + server.readLine().trimmed();
        {
            const BareWindow shell(display, "sh", "Shell");
            const BareWindow secondShell(display, "sh", "Shell");
            const BareWindow remote(display, "lorvendale-not-installed", "Remote");
            const BareWindow nameless(display, nullptr, nullptr);
            QVERIFY(shell.display() && remote.display() && nameless.display());
            shell.setRootWindows("_NET_CLIENT_LIST", {shell.window(), secondShell.window(), remote.window(), nameless.window()});
            shell.setRootWindows("_NET_ACTIVE_WINDOW", {remote.window()});

            const std::unique_ptr<sys::ApplicationWorkspace> workspace = sys::openDesktopWorkspace(display);
            const QList<sys::RunningApplication> running = workspace->launchedApplications();
            QCOMPARE(running.size(), 2);
            const std::optional<sys::RunningApplication> shellProgram = named(running, QStringLiteral("Shell"));
            QVERIFY(shellProgram);
            QCOMPARE(shellProgram->processId, 0);
            QCOMPARE(shellProgram->bundleIdentifier, QStringLiteral("Shell"));
            QCOMPARE(shellProgram->path, QStandardPaths::findExecutable(QStringLiteral("sh")));
            QCOMPARE(named(running, QStringLiteral("Remote"))->path, QStringLiteral("lorvendale-not-installed"));
            QVERIFY(workspace->activeApplication());
            QCOMPARE(workspace->activeApplication()->name, QStringLiteral("Remote"));
        }
        testsupport::endProcess(server);
    }
};

LORVENDALE_TEST_MAIN(DesktopWorkspaceTest)
#include "tst_desktopworkspace.moc"
