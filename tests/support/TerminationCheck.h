#pragma once

#include <QProcess>
#include <QString>

#include <chrono>

namespace testsupport {

// How a program that the test started took SIGTERM.
struct TerminationOutcome {
    // Whether it ended within the time it was given.
    bool endedInTime = false;
    std::chrono::milliseconds took{0};
    QProcess::ExitStatus exitStatus = QProcess::NormalExit;
    int exitCode = -1;

    // Ended in time, by its own exit with the status: not by the signal's default action.
    bool endedCleanly(int status = 0) const { return endedInTime && exitStatus == QProcess::NormalExit && exitCode == status; }
    // For a failed check: how it ended, or that it did not.
    QString description() const;
};

// Sends SIGTERM to the running program and waits at most `limit` for it to end. A program that
// outlives the limit is killed and awaited, so that the test ends what it started either way.
// Use it while the program is busy (with a big input, a long batch) to show that the signal is
// honoured at any moment:
//     const testsupport::TerminationOutcome outcome = testsupport::terminateWithin(program);
//     QVERIFY2(outcome.endedCleanly(), qPrintable(outcome.description()));
TerminationOutcome terminateWithin(QProcess& program, std::chrono::milliseconds limit = std::chrono::seconds(2));

} // namespace testsupport
