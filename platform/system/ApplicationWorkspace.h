#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace sys {

// A program with windows on the desktop. The identifier is the window class the program gives
// its windows (what desktops use to tell programs apart), else its executable's name. A program
// whose process nobody tells (a client of another machine) has process 0, and as its path the
// program its window's instance name names here, or that name.
struct RunningApplication {
    QString bundleIdentifier;
    QString name;
    QString path;
    qint64 processId = 0;

    bool operator==(const RunningApplication&) const = default;
};

// The desktop as the collectors see it: the programs that have windows, the one in front, and
// the events of the session (sleep, wake, another user taking the screen). Main thread.
class ApplicationWorkspace : public QObject {
    Q_OBJECT
public:
    // The process's workspace, made on first use; tests put a stand-in in place.
    static std::shared_ptr<ApplicationWorkspace> shared();
    static void replaceShared(std::shared_ptr<ApplicationWorkspace> workspace);

    virtual QList<RunningApplication> launchedApplications() const = 0;
    // The program of the window in front; nothing when none is, or when the desktop does not tell.
    virtual std::optional<RunningApplication> activeApplication() const = 0;
    // False where the desktop tells no program which window is in front (a Wayland session).
    virtual bool knowsActiveApplication() const = 0;

Q_SIGNALS:
    // A program came or went.
    void applicationsChanged();
    void activeApplicationChanged();
    void willSleep();
    void didWake();
    void sessionDidBecomeActive();
    void sessionDidResignActive();

protected:
    using QObject::QObject;
};

// The desktop of this session: programs and the front window from the X window manager's
// lists on the root window, sleep and the session's state from the login manager.
std::unique_ptr<ApplicationWorkspace> openDesktopWorkspace(const QByteArray& displayName = {});

} // namespace sys
