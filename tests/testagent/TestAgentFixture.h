#pragma once

#include "TestAgentBehaviour.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace testagent {

// Test-side handle on the stand-in programs: points the install layout at the folder that holds
// them, tells them to accept this test program as their caller, starts them, reads what they
// recorded, and ends every one of them when it goes.
class Fixture {
public:
    Fixture();
    ~Fixture();

    Fixture(const Fixture&) = delete;
    Fixture& operator=(const Fixture&) = delete;

    static QString programDirectory();
    static QString agentPath();
    static QString mainProgramPath();

    // The behaviour of agents started from now on (see modeVariable).
    void setMode(const QString& mode);
    void setAcceptedCaller(const QString& executable);

    // Starts a stand-in program detached; 0 when it could not be started.
    qint64 startAgent(const QStringList& arguments = {});
    qint64 startProgram(const QString& path, const QStringList& arguments = {});

    // Every record so far, and those of one process ("<what>" without the number).
    QStringList records() const;
    QStringList recordsOf(qint64 pid) const;
    // Processes that recorded their start, in order.
    QList<qint64> startedProcesses() const;
    // Waits (serving events) until the process recorded the line; any process for pid 0.
    bool waitForRecord(qint64 pid, const QString& what, int timeoutMs = 10000) const;
    bool hasRecord(qint64 pid, const QString& what) const;

    // Ends every stand-in that recorded its start (SIGKILL) and waits until each is gone.
    void killAll();
    // Ends any process of ours that still runs (SIGKILL) and waits, up to five seconds, until it is gone.
    static void killAndAwait(qint64 pid);

private:
    QTemporaryDir m_folder;
    QString m_logPath;
};

} // namespace testagent
