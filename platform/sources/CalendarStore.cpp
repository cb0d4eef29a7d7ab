#include "CalendarStore.h"

#include "CalendarFile.h"
#include "SourceSettings.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>

#include <sys/stat.h>

namespace sources::CalendarStore {
namespace {

// Parsed files are kept while they stay as they are; this many at most.
constexpr qsizetype maximumCachedFiles = 512;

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

struct CachedFile {
    FileState state;
    std::shared_ptr<const CalendarFile> file;
};

// Only under calendarLibraryMutex().
QHash<QString, CachedFile>& parsedFiles()
{
    static QHash<QString, CachedFile> files;
    return files;
}

// The parsed file, read again when it changed; nothing when it cannot be read. Only under
// calendarLibraryMutex().
std::shared_ptr<const CalendarFile> parsedFile(const QString& path, QString* why = nullptr)
{
    QHash<QString, CachedFile>& cache = parsedFiles();
    const std::optional<FileState> state = stateOf(path);
    if (!state) {
        cache.remove(path);
        if (why)
            *why = QStringLiteral("no such file");
        return nullptr;
    }
    const auto cached = cache.constFind(path);
    if (cached != cache.cend() && cached->state == *state)
        return cached->file;
    std::shared_ptr<const CalendarFile> file = CalendarFile::parse(path, why);
    if (!file) {
        cache.remove(path);
        return nullptr;
    }
    if (cache.size() >= maximumCachedFiles)
        cache.clear();
    cache.insert(path, {*state, file});
    return file;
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
    const QMutexLocker lock(&calendarLibraryMutex());
    for (const QString& path : files) {
        if (const std::shared_ptr<const CalendarFile> file = parsedFile(path); file && !file->calendarName().isEmpty())
            return file->calendarName();
    }
    return QFileInfo(folder).fileName();
}

QString fileTitle(const QString& path)
{
    {
        const QMutexLocker lock(&calendarLibraryMutex());
        if (const std::shared_ptr<const CalendarFile> file = parsedFile(path); file && !file->calendarName().isEmpty())
            return file->calendarName();
    }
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
    const QMutexLocker lock(&calendarLibraryMutex());
    for (const Calendar& calendar : predicate.calendars) {
        for (const QString& path : calendar.files) {
            const std::shared_ptr<const CalendarFile> file = parsedFile(path);
            if (!file)
                continue;
            const QStringList uids = predicate.uid ? (file->contains(*predicate.uid) ? QStringList{*predicate.uid} : QStringList()) : file->uids();
            for (const QString& uid : uids) {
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
    const QMutexLocker lock(&calendarLibraryMutex());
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
    const QMutexLocker lock(&calendarLibraryMutex());
    const std::shared_ptr<const CalendarFile> file = parsedFile(path, why);
    if (!file)
        return std::nullopt;
    return file->digests();
}

} // namespace sources::CalendarStore
