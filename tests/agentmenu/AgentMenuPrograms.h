#pragma once

#include "support/ChildProcess.h"

#include "Core/dates/DateAdditions.h"
#include "Core/model/Day.h"
#include "Core/model/Diary.h"
#include "MacOS/shell/database/DiaryDatabaseController.h"
#include "platform/system/AgentService.h"
#include "platform/system/ProcessList.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusReply>
#include <QProcess>
#include <QTest>

#include <csignal>
#include <functional>

// The two programs as they are built, the agent with a driver that clicks in its status panel,
// and what the suites that run them share.
namespace agentmenu {

inline QString programPath(const QString& name)
{
    return QStringLiteral(LORVENDALE_AGENTMENU_PROGRAMS "/") + name;
}
inline QString mainPath() { return programPath(QStringLiteral("Lorvendale")); }
inline QString agentPath() { return programPath(QStringLiteral("LorvendaleAgent")); }

inline QList<qint64> running(const QString& path)
{
    QList<qint64> pids;
    for (const sys::ProcessRecord& record : sys::ProcessList::ownProcesses()) {
        if (record.executablePath == path)
            pids.append(record.pid);
    }
    return pids;
}

inline qint64 servingAgent()
{
    const QDBusReply<uint> pid = QDBusConnection::sessionBus().interface()->servicePid(sys::AgentService::serviceName);
    return pid.isValid() ? qint64(pid.value()) : 0;
}

inline bool waitUntilServing(qint64 pid)
{
    return QTest::qWaitFor([pid] { return servingAgent() == pid; }, 60000);
}

inline bool start(QProcess& process, const QString& path, const QStringList& arguments = {})
{
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(path, arguments);
    return process.waitForStarted();
}

// Ends the program when the test leaves, early or not.
struct Ending {
    QProcess& process;
    ~Ending() { testsupport::endProcess(process); }
};

// Ends a program that another one started, and waits for it.
inline bool quit(qint64 pid)
{
    ::kill(pid_t(pid), SIGTERM);
    return sys::ProcessList::waitForProcessTermination(pid, 60.0);
}

inline void killAll()
{
    for (const QString& path : {mainPath(), agentPath()}) {
        for (const qint64 pid : running(path)) {
            ::kill(pid_t(pid), SIGKILL);
            sys::ProcessList::waitForProcessTermination(pid, 20.0);
        }
    }
}

// Asks the driver of the agent that serves to act in its panel; false, with the reason logged,
// when it could not.
inline bool drive(const QString& method, const QVariantList& arguments = {})
{
    QDBusInterface driver(sys::AgentService::serviceName, QStringLiteral("/MenuDriver"), QStringLiteral("org.lorvendale.test.MenuDriver"));
    const QDBusReply<QString> done = driver.callWithArgumentList(QDBus::Block, method, arguments);
    if (done.isValid() && done.value() == QLatin1String("chosen"))
        return true;
    qWarning() << method << "not done:" << (done.isValid() ? done.value() : done.error().message());
    return false;
}

// The same, asked again until the agent has its panel ready; each step is done once.
inline bool driveOnceReady(const QString& method, const QVariantList& arguments = {})
{
    return QTest::qWaitFor([&] { return drive(method, arguments); }, 30000);
}

// Looks at today's page as the diary keeps it, once no program holds the store.
inline bool readToday(const std::function<void(Day*)>& read)
{
    DiaryDatabaseController controller;
    if (!controller.loadDatabase())
        return false;
    Day* today = controller.diary()->dayWithDate(DateAdditions::currentDiaryDateWithZeroTime(), false);
    if (today)
        read(today);
    controller.unloadDatabase();
    return today != nullptr;
}

} // namespace agentmenu
