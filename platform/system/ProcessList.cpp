#include "ProcessList.h"

#include "InstallLayout.h"
#include "PollingWait.h"
#include "platform/foundation/PlatformLog.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <csignal>
#include <unistd.h>

namespace sys {
namespace {

const QString killProgram = QStringLiteral("/bin/kill");
// How long a program that is still loading may take to get ready for SIGTERM.
constexpr std::chrono::milliseconds terminationReadyTime{2000};
constexpr std::chrono::milliseconds terminationReadyCheck{10};
// What the kernel appends to the executable link once the file was replaced or removed.
const QString deletedMark = QStringLiteral(" (deleted)");

QString procPath(qint64 pid, const char* entry)
{
    return QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1String(entry));
}

QString executablePathOf(qint64 pid)
{
    QString target = QFile::symLinkTarget(procPath(pid, "exe"));
    if (target.endsWith(deletedMark))
        target.chop(deletedMark.size());
    return target;
}

// Field 22 of /proc/PID/stat, counted after the command name, which may hold blanks and
// parentheses itself.
qint64 startTimeOf(qint64 pid)
{
    QFile stat(procPath(pid, "stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = stat.readAll();
    const qsizetype nameEnd = line.lastIndexOf(')');
    if (nameEnd < 0)
        return 0;
    // After the name come the state (field 3) and the others; the start time is field 22.
    const QList<QByteArray> fields = line.mid(nameEnd + 1).simplified().split(' ');
    return fields.value(22 - 3).toLongLong();
}

QHash<QString, QString> environmentOf(qint64 pid)
{
    QHash<QString, QString> environment;
    QFile file(procPath(pid, "environ"));
    if (!file.open(QIODevice::ReadOnly))
        return environment;
    for (const QByteArray& entry : file.readAll().split('\0')) {
        const qsizetype equals = entry.indexOf('=');
        if (equals > 0)
            environment.insert(QString::fromLocal8Bit(entry.left(equals)), QString::fromLocal8Bit(entry.mid(equals + 1)));
    }
    return environment;
}

// Whether a signal mask of /proc/PID/status ("SigBlk:", "SigCgt:": hexadecimal, bit n-1 for
// signal n) holds the signal.
bool maskHolds(const QByteArray& mask, int signalNumber)
{
    bool ok = false;
    const quint64 bits = mask.trimmed().toULongLong(&ok, 16);
    return ok && (bits & (quint64(1) << (signalNumber - 1))) != 0;
}

// Reads the record from /proc/PID/status; nothing for a process that is gone or finished.
std::optional<ProcessRecord> readRecord(qint64 pid)
{
    QFile status(procPath(pid, "status"));
    if (!status.open(QIODevice::ReadOnly))
        return std::nullopt;
    ProcessRecord record;
    record.pid = pid;
    const QList<QByteArray> lines = status.readAll().split('\n');
    for (const QByteArray& line : lines) {
        if (line.startsWith("Name:")) {
            record.shortName = QString::fromUtf8(line.mid(5).trimmed());
        } else if (line.startsWith("State:")) {
            const QByteArray state = line.mid(6).trimmed();
            // A zombie (Z) or dead (X) process has ended; only its number is left.
            if (state.startsWith('Z') || state.startsWith('X'))
                return std::nullopt;
        } else if (line.startsWith("Uid:")) {
            const QList<QByteArray> ids = line.mid(4).simplified().split(' ');
            bool ok = false;
            const qint64 realId = ids.value(0).toLongLong(&ok);
            if (ok)
                record.userId = realId;
        } else if (line.startsWith("SigBlk:") || line.startsWith("SigCgt:")) {
            record.takesTerminationSignal = record.takesTerminationSignal || maskHolds(line.mid(7), SIGTERM);
        }
    }
    if (record.userId < 0)
        return std::nullopt;
    record.executablePath = executablePathOf(pid);
    record.startTime = startTimeOf(pid);
    return record;
}

QList<qint64> processNumbers()
{
    QList<qint64> numbers;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool ok = false;
        const qint64 pid = entry.toLongLong(&ok);
        if (ok && pid > 0)
            numbers.append(pid);
    }
    return numbers;
}

qint64 ownUserId()
{
    return static_cast<qint64>(::getuid());
}

} // namespace

QList<ProcessRecord> ProcessList::ownProcesses()
{
    QList<ProcessRecord> records;
    const qint64 user = ownUserId();
    for (const qint64 pid : processNumbers()) {
        std::optional<ProcessRecord> record = readRecord(pid);
        if (record && record->userId == user)
            records.append(std::move(*record));
    }
    return records;
}

std::optional<ProcessRecord> ProcessList::process(qint64 pid)
{
    if (pid <= 0)
        return std::nullopt;
    return readRecord(pid);
}

QStringList ProcessList::processes()
{
    QStringList paths;
    for (const ProcessRecord& record : ownProcesses()) {
        if (!record.executablePath.isEmpty())
            paths.append(record.executablePath);
    }
    return paths;
}

bool ProcessList::processRunning(const QString& suffix)
{
    return !bundlePathesForProcess(suffix).isEmpty();
}

QStringList ProcessList::bundlePathesForProcess(const QString& suffix)
{
    QStringList matching;
    for (const QString& path : processes()) {
        if (path.endsWith(suffix))
            matching.append(path);
    }
    return matching;
}

QList<qint64> ProcessList::processIdsForName(const QString& name)
{
    QList<qint64> numbers;
    for (const ProcessRecord& record : ownProcesses()) {
        if (record.shortName == name)
            numbers.append(record.pid);
    }
    return numbers;
}

QList<qint64> ProcessList::ownProgramIdsForName(const QString& name)
{
    QList<qint64> numbers;
    for (const ProcessRecord& record : ownProcesses()) {
        if (record.shortName == name && InstallLayout::isOwnProgramPath(record.executablePath))
            numbers.append(record.pid);
    }
    return numbers;
}

namespace {

// Our own copies of the program that run on this process's session bus.
QList<ProcessRecord> ownCopiesInThisSession(const QString& name)
{
    QList<ProcessRecord> copies;
    const QString session = ProcessList::ownSessionBus();
    for (const ProcessRecord& record : ProcessList::ownProcesses()) {
        if (record.shortName != name || !InstallLayout::isOwnProgramPath(record.executablePath))
            continue;
        // A copy whose session cannot be told belongs to nobody we may end.
        if (ProcessList::sessionBusOf(record.pid) == session)
            copies.append(record);
    }
    return copies;
}

} // namespace

QList<qint64> ProcessList::ownProgramIdsInThisSession(const QString& name)
{
    QList<qint64> numbers;
    for (const ProcessRecord& record : ownCopiesInThisSession(name))
        numbers.append(record.pid);
    return numbers;
}

SessionCopies ProcessList::otherCopiesInThisSession(const QString& name)
{
    SessionCopies copies;
    const std::optional<ProcessRecord> self = process(::getpid());
    for (const ProcessRecord& record : ownCopiesInThisSession(name)) {
        if (record.pid == ::getpid())
            continue;
        if (self && record.startedAfter(*self))
            copies.newer.append(record.pid);
        else
            copies.older.append(record.pid);
    }
    return copies;
}

QString ProcessList::sessionBusOf(qint64 pid)
{
    const QHash<QString, QString> environment = environmentOf(pid);
    if (environment.isEmpty())
        return QStringLiteral("(unknown)");
    return sessionBusFromEnvironment(environment);
}

QString ProcessList::ownSessionBus()
{
    QHash<QString, QString> environment;
    for (const char* name : {"DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR"})
        environment.insert(QString::fromLatin1(name), qEnvironmentVariable(name));
    return sessionBusFromEnvironment(environment);
}

QString ProcessList::sessionBusFromEnvironment(const QHash<QString, QString>& environment)
{
    const QString address = environment.value(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    if (address.isEmpty()) {
        const QString runtime = environment.value(QStringLiteral("XDG_RUNTIME_DIR"));
        return runtime.isEmpty() ? QString() : QStringLiteral("unix:path=") + QDir::cleanPath(runtime + QStringLiteral("/bus"));
    }
    // The first address the bus is reached at, with its keys in order and without the
    // identifier, which one bus may be named with or without.
    QStringList keys = address.section(QLatin1Char(';'), 0, 0).split(QLatin1Char(','), Qt::SkipEmptyParts);
    const QString transport = keys.isEmpty() ? QString() : keys.first().section(QLatin1Char(':'), 0, 0);
    if (!keys.isEmpty())
        keys.first() = keys.first().section(QLatin1Char(':'), 1);
    keys.removeIf([](const QString& key) { return key.startsWith(QLatin1String("guid=")); });
    keys.sort();
    return transport + QLatin1Char(':') + keys.join(QLatin1Char(','));
}

bool ProcessList::isProcessRunningWithId(qint64 pid)
{
    return process(pid).has_value();
}

bool ProcessList::isOwnProgramProcess(qint64 pid)
{
    const std::optional<ProcessRecord> record = process(pid);
    return record && record->userId == ownUserId() && InstallLayout::isOwnProgramPath(record->executablePath);
}

bool ProcessList::killProcessWithID(qint64 pid)
{
    if (!isOwnProgramProcess(pid)) {
        qCWarning(foundation::lcPlatform, "error killing pid '%lld': not a running program of ours", pid);
        return false;
    }
    const bool ready = PollingWait::pollUntil(int(terminationReadyTime / terminationReadyCheck), [pid] {
        const std::optional<ProcessRecord> record = process(pid);
        return !record || record->takesTerminationSignal;
    }, terminationReadyCheck);
    if (!ready)
        qCWarning(foundation::lcPlatform, "the program with pid '%lld' does not take SIGTERM yet", pid);
    QProcess kill;
    kill.setProgram(killProgram);
    kill.setArguments({QString::number(pid)});
    kill.setStandardInputFile(QProcess::nullDevice());
    kill.start();
    waitUntilExitWithoutPollingCurrentRunLoop(kill);
    if (kill.exitStatus() == QProcess::NormalExit && kill.exitCode() == 0 && kill.error() == QProcess::UnknownError)
        return true;
    qCWarning(foundation::lcPlatform, "error killing pid '%lld'", pid);
    return false;
}

bool ProcessList::waitForProcessTermination(qint64 pid, double seconds)
{
    const bool gone = PollingWait::pollUntil(PollingWait::checksWithin(seconds), [pid] { return !isProcessRunningWithId(pid); });
    if (gone)
        qCInfo(foundation::lcPlatform, "terminated");
    return gone;
}

QString ProcessList::pathForProcessWithID(qint64 pid)
{
    if (pid <= 0)
        return {};
    return executablePathOf(pid);
}

void waitUntilExitWithoutPollingCurrentRunLoop(QProcess& process)
{
    while (process.state() != QProcess::NotRunning)
        process.waitForFinished(static_cast<int>(PollingWait::checkInterval.count()));
}

} // namespace sys
