#include "TerminationCheck.h"

#include <QElapsedTimer>

#include <csignal>

namespace testsupport {

QString TerminationOutcome::description() const
{
    if (!endedInTime)
        return QStringLiteral("still running %1 ms after SIGTERM (killed)").arg(took.count());
    if (exitStatus == QProcess::CrashExit)
        return QStringLiteral("ended by a signal after %1 ms, not by its own exit").arg(took.count());
    return QStringLiteral("ended with status %1 after %2 ms").arg(exitCode).arg(took.count());
}

TerminationOutcome terminateWithin(QProcess& program, std::chrono::milliseconds limit)
{
    TerminationOutcome outcome;
    if (program.state() != QProcess::Running) {
        outcome.endedInTime = program.state() == QProcess::NotRunning;
        outcome.exitStatus = program.exitStatus();
        outcome.exitCode = program.exitCode();
        return outcome;
    }
    QElapsedTimer clock;
    clock.start();
    ::kill(pid_t(program.processId()), SIGTERM);
    outcome.endedInTime = program.waitForFinished(int(limit.count()));
    outcome.took = std::chrono::milliseconds(clock.elapsed());
    if (!outcome.endedInTime) {
        program.kill();
        program.waitForFinished(30000);
        return outcome;
    }
    outcome.exitStatus = program.exitStatus();
    outcome.exitCode = program.exitCode();
    return outcome;
}

} // namespace testsupport
