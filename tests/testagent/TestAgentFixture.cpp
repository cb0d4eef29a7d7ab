#include "TestAgentFixture.h"

#include "platform/system/InstallLayout.h"
#include "platform/system/PollingWait.h"
#include "platform/system/ProcessList.h"
#include "platform/system/ProgramLauncher.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QTest>

#include <csignal>

namespace testagent {

Fixture::Fixture()
    : m_logPath(m_folder.filePath(QStringLiteral("records.log")))
{
    sys::InstallLayout::setProgramDirectory(programDirectory());
    qputenv(logVariable, m_logPath.toUtf8());
    qputenv(modeVariable, QByteArray());
    setAcceptedCaller(QCoreApplication::applicationFilePath());
}

Fixture::~Fixture()
{
    killAll();
    qunsetenv(logVariable);
    qunsetenv(modeVariable);
    qunsetenv(callerVariable);
    sys::InstallLayout::setProgramDirectory(QString());
}

QString Fixture::programDirectory()
{
    return QStringLiteral(LORVENDALE_FAKE_PROGRAMS_DIR);
}

QString Fixture::agentPath()
{
    return programDirectory() + QLatin1Char('/') + sys::InstallLayout::agentProgramName;
}

QString Fixture::mainProgramPath()
{
    return programDirectory() + QLatin1Char('/') + sys::InstallLayout::mainProgramName;
}

void Fixture::setMode(const QString& mode)
{
    qputenv(modeVariable, mode.toUtf8());
}

void Fixture::setAcceptedCaller(const QString& executable)
{
    qputenv(callerVariable, executable.toUtf8());
}

qint64 Fixture::startAgent(const QStringList& arguments)
{
    return startProgram(agentPath(), arguments);
}

qint64 Fixture::startProgram(const QString& path, const QStringList& arguments)
{
    qint64 pid = 0;
    if (!sys::ProgramLauncher::launchDetached(path, arguments, &pid))
        return 0;
    waitForRecord(pid, QStringLiteral("started"));
    return pid;
}

QStringList Fixture::records() const
{
    QFile log(m_logPath);
    if (!log.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QStringList Fixture::recordsOf(qint64 pid) const
{
    const QString prefix = QString::number(pid) + QLatin1Char(' ');
    QStringList own;
    for (const QString& line : records()) {
        if (line.startsWith(prefix))
            own.append(line.mid(prefix.size()));
    }
    return own;
}

QList<qint64> Fixture::startedProcesses() const
{
    QList<qint64> started;
    for (const QString& line : records()) {
        const QStringList words = line.split(QLatin1Char(' '));
        if (words.value(1) == QLatin1String("started"))
            started.append(words.value(0).toLongLong());
    }
    return started;
}

bool Fixture::hasRecord(qint64 pid, const QString& what) const
{
    for (const QString& line : records()) {
        const qsizetype space = line.indexOf(QLatin1Char(' '));
        if (pid != 0 && line.left(space).toLongLong() != pid)
            continue;
        const QString record = line.mid(space + 1);
        if (record == what || record.startsWith(what + QLatin1Char(' ')))
            return true;
    }
    return false;
}

bool Fixture::waitForRecord(qint64 pid, const QString& what, int timeoutMs) const
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!hasRecord(pid, what)) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(20);
    }
    return true;
}

void Fixture::killAll()
{
    for (const qint64 pid : startedProcesses())
        killAndAwait(pid);
}

void Fixture::killAndAwait(qint64 pid)
{
    if (pid <= 0 || !sys::ProcessList::isProcessRunningWithId(pid))
        return;
    ::kill(static_cast<pid_t>(pid), SIGKILL);
    sys::PollingWait::pollUntil(50, [pid] { return !sys::ProcessList::isProcessRunningWithId(pid); });
}

} // namespace testagent
