#pragma once

#include <QProcess>

namespace testsupport {

// A window manager (openbox) on the test's X server for the life of the object; ended and
// awaited at the end.
class WindowManager {
public:
    // Without it, the test skips what needs a window manager.
    static bool isInstalled();

    // Whether the window manager answers requests, so that a window mapped from now on is
    // managed: looks whether it has done what it was asked, and asks (again) when not. Poll it.
    //
    // A window manager that is still starting may read a request into its queue and then sleep
    // until the next one comes; that it names itself on the screen does not say it is past that.
    static bool answers();

    WindowManager();
    ~WindowManager();
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

    // It started; it answers a moment later (answers).
    bool isStarted() const { return m_process.state() != QProcess::NotRunning; }

private:
    QProcess m_process;
};

} // namespace testsupport
