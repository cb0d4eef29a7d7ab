#include "CalendarStore.h"

#include "CalendarFile.h"
#include "SourceSettings.h"

#include "platform/foundation/PlatformLog.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QThread>

#include <algorithm>

#include <sys/stat.h>

namespace sources::CalendarStore {
namespace {

// A thread that is asked to stop gets no more reading done.
bool isInterrupted()
{
    return QThread::currentThread()->isInterruptionRequested();
}

// Parsed files are kept while they stay as they are, up to this many and this much memory.
constexpr qsizetype maximumCachedFiles = 4096;
constexpr qint64 maximumCachedBytes = 256 * 1024 * 1024;

bool isCalendarFile(const QString& path)
{
    return path.endsWith(QLatin1String(".ics"), Qt::CaseInsensitive);
}

struct FileState {
    qint64 modified = -1;
    qint64 size = -1;
    quint64 inode = 0;
    bool operator==(const FileState&) const = default;
};

std::optional<FileState> stateOf(const QString& path)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    return FileState{qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec, qint64(status.st_size), quint64(status.st_ino)};
}

// A file as last read: what it holds, or why it cannot be read, so that a file that cannot be
// read is neither read nor reported again until it changes.
struct CachedFile {
    FileState state;
    std::shared_ptr<const CalendarFile> file;
    QString why;
    quint64 lastUse = 0;
};

class ParsedFiles {
public:
    // The parsed file, read again when it changed; nothing when it cannot be read.
    std::shared_ptr<const CalendarFile> file(const QString& path, QString* why)
    {
        const std::optional<FileState> state = stateOf(path);
        if (!state) {
            const QMutexLocker lock(&m_mutex);
            m_files.remove(path);
            if (why)
                *why = QStringLiteral("no such file");
            return nullptr;
        }
        {
            const QMutexLocker lock(&m_mutex);
            const auto cached = m_files.find(path);
            if (cached != m_files.end() && cached->state == *state) {
                cached->lastUse = ++m_uses;
                if (why)
                    *why = cached->why;
                return cached->file;
            }
        }
        // Read without the lock: other threads go on with the files they have meanwhile.
        QString reason;
        std::shared_ptr<const CalendarFile> file = CalendarFile::parse(path, &reason);
        if (why)
            *why = reason;
        if (!file && isInterrupted())
            return nullptr;
        const QMutexLocker lock(&m_mutex);
        // Another thread may have read the same file meanwhile: it is told once all the same.
        const auto cached = m_files.constFind(path);
        const bool toldAlready = cached != m_files.cend() && cached->state == *state && !cached->file;
        if (!file && !toldAlready)
            qCWarning(foundation::lcPlatform, "unable to parse ics file at path %s: %s", qUtf8Printable(path), qUtf8Printable(reason));
        insert(path, {*state, file, file ? QString() : reason, ++m_uses});
        return file;
    }

private:
    void insert(const QString& path, CachedFile entry)
    {
        if (const auto old = m_files.constFind(path); old != m_files.cend() && old->file)
            m_bytes -= old->file->sizeInMemory();
        if (entry.file)
            m_bytes += entry.file->sizeInMemory();
        m_files.insert(path, std::move(entry));
        if (m_files.size() > maximumCachedFiles || m_bytes > maximumCachedBytes)
            dropLeastUsed(path);
    }

    // Keeps the newer half, and the file just read.
    void dropLeastUsed(const QString& kept)
    {
        QList<quint64> uses;
        uses.reserve(m_files.size());
        for (const CachedFile& entry : std::as_const(m_files))
            uses << entry.lastUse;
        std::sort(uses.begin(), uses.end());
        const quint64 oldestKept = uses.at(uses.size() / 2);
        for (auto entry = m_files.begin(); entry != m_files.end();) {
            if (entry->lastUse < oldestKept && entry.key() != kept) {
                if (entry->file)
                    m_bytes -= entry->file->sizeInMemory();
                entry = m_files.erase(entry);
            } else {
                ++entry;
            }
        }
    }

    QMutex m_mutex;
    QHash<QString, CachedFile> m_files;
    qint64 m_bytes = 0;
    quint64 m_uses = 0;
};

ParsedFiles& parsedFiles()
{
    static ParsedFiles files;
    return files;
}

std::shared_ptr<const CalendarFile> parsedFile(const QString& path, QString* why = nullptr)
{
    return parsedFiles().file(path, why);
}

// The title of a folder calendar: the name that vdir programs keep beside the events, else the
// name one of its files gives, else the folder's name.
QString folderTitle(const QString& folder, const QStringList& files)
{
    QFile displayName(folder + QStringLiteral("/displayname"));
    if (displayName.open(QIODevice::ReadOnly)) {
        const QString name = QString::fromUtf8(displayName.read(1024)).trimmed();
        if (!name.isEmpty())
            return name;
    }
    for (const QString& path : files) {
        if (const std::shared_ptr<const CalendarFile> file = parsedFile(path); file && !file->calendarName().isEmpty())
            return file->calendarName();
    }
    return QFileInfo(folder).fileName();
}

QString fileTitle(const QString& path)
{
    if (const std::shared_ptr<const CalendarFile> file = parsedFile(path); file && !file->calendarName().isEmpty())
        return file->calendarName();
    return QFileInfo(path).completeBaseName();
}

// Every folder below (and with) the root that holds calendar files directly, with its files.
QList<Calendar> folderCalendars(const QString& root)
{
    QHash<QString, QStringList> byFolder;
    QStringList folders;
    // Links are not followed: only what lies in the named folders is read.
    QDirIterator entries(root, {QStringLiteral("*.ics"), QStringLiteral("*.ICS")}, QDir::Files | QDir::NoSymLinks,
        QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QString path = entries.next();
        const QString folder = QFileInfo(path).path();
        if (!byFolder.contains(folder))
            folders << folder;
        byFolder[folder] << path;
    }
    folders.sort();
    QList<Calendar> calendars;
    for (const QString& folder : std::as_const(folders)) {
        QStringList files = byFolder.value(folder);
        files.sort();
        calendars.append({folderTitle(folder, files), files});
    }
    return calendars;
}

} // namespace

QList<Calendar> calendars()
{
    QList<Calendar> found;
    for (const QString& entry : SourceSettings::folders(SourceSettings::calendarFoldersKey)) {
        const QFileInfo info(entry);
        if (info.isDir())
            found.append(folderCalendars(entry));
        else if (info.isFile() && isCalendarFile(entry))
            found.append({fileTitle(entry), {entry}});
    }
    return found;
}

CalendarEventPredicate eventPredicate(const QDateTime& startDate, const QDateTime& endDate, const QList<Calendar>& calendars)
{
    return {startDate, endDate, std::nullopt, calendars};
}

CalendarEventPredicate eventPredicate(const QDateTime& startDate, const QDateTime& endDate, const QString& uid, const QList<Calendar>& calendars)
{
    return {startDate, endDate, uid, calendars};
}

QList<CalendarEventOccurrence> eventsWithPredicate(const CalendarEventPredicate& predicate)
{
    QList<CalendarEventOccurrence> found;
    if (!predicate.startDate.isValid() || !predicate.endDate.isValid() || predicate.endDate <= predicate.startDate)
        return found;
    for (const Calendar& calendar : predicate.calendars) {
        for (const QString& path : calendar.files) {
            if (isInterrupted())
                return {};
            const std::shared_ptr<const CalendarFile> file = parsedFile(path);
            if (!file)
                continue;
            const QStringList uids = predicate.uid ? (file->contains(*predicate.uid) ? QStringList{*predicate.uid} : QStringList()) : file->uids();
            for (const QString& uid : uids) {
                if (isInterrupted())
                    return {};
                for (CalendarEventOccurrence& occurrence : file->occurrences(uid, predicate.startDate, predicate.endDate)) {
                    occurrence.calendarTitle = calendar.title;
                    found << std::move(occurrence);
                }
            }
        }
    }
    std::stable_sort(found.begin(), found.end(), [](const CalendarEventOccurrence& a, const CalendarEventOccurrence& b) {
        return a.startDate < b.startDate;
    });
    return found;
}

QSet<QString> eventUIDs(const QList<Calendar>& calendars)
{
    QSet<QString> uids;
    for (const Calendar& calendar : calendars) {
        for (const QString& path : calendar.files) {
            if (const std::shared_ptr<const CalendarFile> file = parsedFile(path)) {
                for (const QString& uid : file->uids())
                    uids.insert(uid);
            }
        }
    }
    return uids;
}

std::optional<QList<EventDigest>> eventDigestsInFile(const QString& path, QString* why)
{
    const std::shared_ptr<const CalendarFile> file = parsedFile(path, why);
    if (!file)
        return std::nullopt;
    return file->digests();
}

} // namespace sources::CalendarStore
