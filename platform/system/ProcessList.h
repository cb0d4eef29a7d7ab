#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class QProcess;

namespace sys {

// One process of the system's process table, as far as we use it.
struct ProcessRecord {
    qint64 pid = 0;
    qint64 userId = -1;
    // The kernel's short command name: the executable's name, cut to 15 characters.
    QString shortName;
    // The executable's path; empty when it cannot be read (another user's process, a kernel thread).
    QString executablePath;
    // When the process started, in clock ticks since the machine booted.
    qint64 startTime = 0;
    // The process that started it.
    qint64 parentPid = 0;
    // Whether SIGTERM is caught or held back by it: false while a program is still loading,
    // before its own code could prepare for the signal, which would then end it by force.
    bool takesTerminationSignal = false;

    // Whether this process started after the other: by start time, and by number within one tick.
    bool startedAfter(const ProcessRecord& other) const
    {
        return startTime != other.startTime ? startTime > other.startTime : pid > other.pid;
    }
};

// The copies of a program among its processes: a process whose parent is one of them is a child
// that a copy forked to start another program and that has not started it yet, not a copy.
QList<ProcessRecord> startedCopies(const QList<ProcessRecord>& processes);

// The other running copies of one of our programs in this process's session, split by age.
struct SessionCopies {
    // Started before this process: a new copy ends these.
    QList<qint64> older;
    // Started after this process: one of these ends this one.
    QList<qint64> newer;
};

// Finds, names and ends processes, from the kernel's process table under /proc. Only processes
// of our own user are looked at, and only our own programs (see InstallLayout) are ever ended.
// Finished processes that their parent has not yet collected count as gone.
class ProcessList {
public:
    // Every live process of our user.
    static QList<ProcessRecord> ownProcesses();
    // The record of one live process, whoever runs it.
    static std::optional<ProcessRecord> process(qint64 pid);

    // The executable path of every live process of our user.
    static QStringList processes();
    // Whether some entry of processes() ends with the suffix.
    static bool processRunning(const QString& suffix);
    // The entries of processes() that end with the suffix, in table order.
    static QStringList bundlePathesForProcess(const QString& suffix);
    // Numbers of our user's processes whose short command name is exactly the name.
    static QList<qint64> processIdsForName(const QString& name);
    // Those of them whose executable is one of this installation's programs: the copies that
    // may be ended. Programs of the same name from another folder are left alone.
    static QList<qint64> ownProgramIdsForName(const QString& name);
    // Those of them that run in this process's session (this process too, when it is one): a
    // copy of another login, or whose session cannot be told, is none of ours to ask or end.
    static QList<qint64> ownProgramIdsInThisSession(const QString& name);
    // The copies of our program of that name (see ownProgramIdsForName) that run in this
    // process's session, without this process.
    static SessionCopies otherCopiesInThisSession(const QString& name);
    // The session bus the process was started for, from its environment (see
    // sessionBusFromEnvironment); empty when its environment cannot be read.
    static QString sessionBusOf(qint64 pid);
    // This process's session bus.
    static QString ownSessionBus();
    // The session bus that an environment names: its session bus address without the bus's
    // identifier ("guid"), or the user bus of its runtime folder when it names no address.
    // Processes of one desktop session share it; another login of the same user has its own.
    static QString sessionBusFromEnvironment(const QHash<QString, QString>& environment);
    static bool isProcessRunningWithId(qint64 pid);
    // Whether the process runs as our user and its executable is one of our programs.
    static bool isOwnProgramProcess(qint64 pid);
    // Starts "/bin/kill" with the number as its only argument and waits for it; only our own
    // programs are ended. A program that does not take the signal yet (it is still loading) is
    // given a moment to get ready first, so that it ends by its own exit. The ended process
    // itself is not waited for.
    static bool killProcessWithID(qint64 pid);
    // Checks every 100 ms whether the process is gone; false when it outlives the time.
    static bool waitForProcessTermination(qint64 pid, double seconds);
    // The process's executable path; empty when it cannot be read.
    static QString pathForProcessWithID(qint64 pid);
};

// Waits for a started program to end, blocking the calling thread; no events are served.
void waitUntilExitWithoutPollingCurrentRunLoop(QProcess& process);

} // namespace sys
