#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// What the agent's commands need of the main program: whether it runs, starting it with launch
// options, and the requests it follows while it runs. Tests give their own.
struct MainProgramAccess {
    // Whether this installation's main program runs in this session.
    std::function<bool()> isRunning;
    std::function<bool(const QStringList& arguments, QString* why)> launch;
    std::function<void(const QString& notificationName)> postNotification;

    // This installation's main program on the session bus.
    static MainProgramAccess system();
};
