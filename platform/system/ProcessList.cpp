#include "ProcessList.h"

#include "InstallLayout.h"
#include "PollingWait.h"
#include "platform/foundation/PlatformLog.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>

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

// The process table is read at every launch of both programs, one process after the other:
// plain system calls into buffers on the stack, not a file object per entry.
QByteArray procEntryPath(qint64 pid, const char* entry)
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%lld/%s", static_cast<long long>(pid), entry);
    return QByteArray(path);
}

// What a small file of /proc holds (its beginning, as much as the buffer takes); empty when it
// cannot be read.
QByteArrayView readProcEntry(qint64 pid, const char* entry, char* buffer, size_t size)
{
    const int fd = ::open(procEntryPath(pid, entry).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    size_t filled = 0;
    while (filled < size) {
        const ssize_t got = ::read(fd, buffer + filled, size - filled);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        filled += size_t(got);
    }
    ::close(fd);
    return QByteArrayView(buffer, qsizetype(filled));
}

QString executablePathOf(qint64 pid)
{
    char target[PATH_MAX];
    const ssize_t length = ::readlink(procEntryPath(pid, "exe").constData(), target, sizeof target);
    if (length <= 0)
        return {};
    QString path = QFile::decodeName(QByteArray(target, qsizetype(length)));
    if (path.endsWith(deletedMark))
        path.chop(deletedMark.size());
    return path;
}

// Field 22 of /proc/PID/stat, counted after the command name, which may hold blanks and
// parentheses itself.
qint64 startTimeOf(qint64 pid)
{
    char buffer[1024];
    const QByteArrayView line = readProcEntry(pid, "stat", buffer, sizeof buffer);
    const qsizetype nameEnd = line.lastIndexOf(')');
    if (nameEnd < 0)
        return 0;
    // After the name come the state (field 3) and the others; the start time is field 22.
    const QList<QByteArray> fields = line.sliced(nameEnd + 1).toByteArray().simplified().split(' ');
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

// The value of the line that starts with the key in /proc/PID/status.
QByteArrayView statusValue(QByteArrayView status, QByteArrayView key)
{
    for (qsizetype start = 0; start < status.size();) {
        qsizetype end = status.indexOf('\n', start);
        if (end < 0)
            end = status.size();
        const QByteArrayView line = status.sliced(start, end - start);
        if (line.startsWith(key))
            return line.sliced(key.size()).trimmed();
        start = end + 1;
    }
    return {};
}

// Whether a signal mask of /proc/PID/status ("SigBlk:", "SigCgt:": hexadecimal, bit n-1 for
// signal n) holds the signal.
bool maskHolds(QByteArrayView mask, int signalNumber)
{
    bool ok = false;
    const quint64 bits = mask.trimmed().toByteArray().toULongLong(&ok, 16);
    return ok && (bits & (quint64(1) << (signalNumber - 1))) != 0;
}

// Reads the record from /proc/PID/status; nothing for a process that is gone or finished.
std::optional<ProcessRecord> readRecord(qint64 pid)
{
    // Name, State, Uid and the signal masks stand well within this, even after a long Groups line.
    char buffer[8192];
    const QByteArrayView status = readProcEntry(pid, "status", buffer, sizeof buffer);
    if (status.isEmpty())
        return std::nullopt;
    ProcessRecord record;
    record.pid = pid;
    record.shortName = QString::fromUtf8(statusValue(status, "Name:"));
    // A zombie (Z) or dead (X) process has ended; only its number is left.
    const QByteArrayView state = statusValue(status, "State:");
    if (state.startsWith('Z') || state.startsWith('X'))
        return std::nullopt;
    const QByteArrayView ids = statusValue(status, "Uid:");
    qsizetype idEnd = 0;
    while (idEnd < ids.size() && ids.at(idEnd) >= '0' && ids.at(idEnd) <= '9')
        ++idEnd;
    bool ok = false;
    const qint64 realId = ids.first(idEnd).toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    record.userId = realId;
    record.parentPid = statusValue(status, "PPid:").toByteArray().toLongLong();
    record.takesTerminationSignal = maskHolds(statusValue(status, "SigBlk:"), SIGTERM) || maskHolds(statusValue(status, "SigCgt:"), SIGTERM);
    record.executablePath = executablePathOf(pid);
    record.startTime = startTimeOf(pid);
    return record;
}

QList<qint64> processNumbers()
{
    QList<qint64> numbers;
    DIR* proc = ::opendir("/proc");
    if (!proc)
        return numbers;
    while (const dirent* entry = ::readdir(proc)) {
        char* end = nullptr;
        const long long pid = std::strtoll(entry->d_name, &end, 10);
        if (end != entry->d_name && *end == '\0' && pid > 0)
            numbers.append(pid);
    }
    ::closedir(proc);
    return numbers;
}

qint64 ownUserId()
{
    return static_cast<qint64>(::getuid());
}

// The kernel's short command name from /proc/PID/comm, which costs it far less to tell than
// the whole status; empty when the process is gone.
QByteArray commandNameOf(qint64 pid)
{
    char buffer[64];
    QByteArrayView name = readProcEntry(pid, "comm", buffer, sizeof buffer);
    if (name.endsWith('\n'))
        name.chop(1);
    return name.toByteArray();
}

// The processes of our user that pass the test, which looks at a process number before its
// record is read: most of a scan is the reading of records that are of no interest.
QList<ProcessRecord> ownProcessesWhere(const std::function<bool(qint64 pid)>& mayMatch)
{
    QList<ProcessRecord> records;
    const qint64 user = ownUserId();
    for (const qint64 pid : processNumbers()) {
        if (mayMatch && !mayMatch(pid))
            continue;
        std::optional<ProcessRecord> record = readRecord(pid);
        if (record && record->userId == user)
            records.append(std::move(*record));
    }
    return records;
}

// Processes whose short name may be the name; the record's own name still decides.
QList<ProcessRecord> ownProcessesNamed(const QString& name)
{
    const QByteArray wanted = name.toUtf8();
    return ownProcessesWhere([&wanted](qint64 pid) { return commandNameOf(pid) == wanted; });
}

} // namespace

QList<ProcessRecord> ProcessList::ownProcesses()
{
    return ownProcessesWhere({});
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
    const auto endsWithSuffix = [&suffix](qint64 pid) { return executablePathOf(pid).endsWith(suffix); };
    for (const ProcessRecord& record : ownProcessesWhere(endsWithSuffix)) {
        if (!record.executablePath.isEmpty() && record.executablePath.endsWith(suffix))
            matching.append(record.executablePath);
    }
    return matching;
}

QList<qint64> ProcessList::processIdsForName(const QString& name)
{
    QList<qint64> numbers;
    for (const ProcessRecord& record : ownProcessesNamed(name)) {
        if (record.shortName == name)
            numbers.append(record.pid);
    }
    return numbers;
}

QList<qint64> ProcessList::ownProgramIdsForName(const QString& name)
{
    QList<qint64> numbers;
    for (const ProcessRecord& record : ownProcessesNamed(name)) {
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
    for (const ProcessRecord& record : ownProcessesNamed(name)) {
        if (record.shortName != name || !InstallLayout::isOwnProgramPath(record.executablePath))
            continue;
        // A copy whose session cannot be told belongs to nobody we may end.
        if (ProcessList::sessionBusOf(record.pid) == session)
            copies.append(record);
    }
    return startedCopies(copies);
}

} // namespace

QList<ProcessRecord> startedCopies(const QList<ProcessRecord>& processes)
{
    QSet<qint64> numbers;
    for (const ProcessRecord& process : processes)
        numbers.insert(process.pid);
    QList<ProcessRecord> copies;
    for (const ProcessRecord& process : processes) {
        if (!numbers.contains(process.parentPid))
            copies.append(process);
    }
    return copies;
}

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
