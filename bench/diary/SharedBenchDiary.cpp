#include "SharedBenchDiary.h"

#include "BenchEnvironment.h"

#include "Core/store/CoreDatabase.h"
#include "Core/store/DatabaseModelInfo.h"
#include "platform/foundation/Exception.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

namespace benchdiary {
namespace {

const QString diaryFolderName = QStringLiteral("ten-years");
const QString countsKey = QStringLiteral("counts");
const QString revisionKey = QStringLiteral("generatorRevision");

[[noreturn]] void fail(const QString& what)
{
    throw foundation::Exception(QStringLiteral("SharedBenchDiaryFailure"), what);
}

QString cacheRoot()
{
    const QString configured = QString::fromLocal8Bit(BenchEnvironment::originalVariable(SharedBenchDiary::cacheVariable));
    if (!configured.isEmpty())
        return configured;
    const QString cacheHome = QString::fromLocal8Bit(BenchEnvironment::originalVariable("XDG_CACHE_HOME"));
    if (!cacheHome.isEmpty())
        return cacheHome + QStringLiteral("/lorvendale-bench");
    return QString::fromLocal8Bit(BenchEnvironment::originalVariable("HOME")) + QStringLiteral("/.cache/lorvendale-bench");
}

} // namespace

DiaryGenerator::Options SharedBenchDiary::options()
{
    return {};
}

QDateTime SharedBenchDiary::firstDay()
{
    return QDateTime(options().firstDay, QTime(0, 0), Qt::UTC);
}

int SharedBenchDiary::dayCount()
{
    const DiaryGenerator::Options generated = options();
    return int(generated.firstDay.daysTo(generated.firstDay.addYears(generated.years)));
}

QString SharedBenchDiary::cacheFolder()
{
    return cacheRoot() + QLatin1Char('/') + DatabaseModelInfo::diary()->currentVersionName();
}

QString SharedBenchDiary::summaryPath()
{
    return cacheFolder() + QLatin1Char('/') + diaryFolderName + QStringLiteral(".json");
}

std::optional<DiaryCounts> SharedBenchDiary::readSummary()
{
    QFile file(summaryPath());
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QJsonObject summary = QJsonDocument::fromJson(file.readAll()).object();
    if (summary.value(revisionKey).toInt() != generatorRevision)
        return std::nullopt;
    DiaryCounts counts;
    const QJsonObject stored = summary.value(countsKey).toObject();
    for (auto entry = stored.begin(); entry != stored.end(); ++entry)
        counts.insert(entry.key(), qint64(entry.value().toDouble()));
    return counts;
}

void SharedBenchDiary::printProgress(const DiaryGenerator::Progress& progress)
{
    if (progress.yearDone)
        std::fprintf(stderr, "\rYear %d: %d days in %.1f s\n", progress.year, progress.daysInYear, progress.yearMilliseconds / 1000.0);
    else if (progress.dayOfYear % 7 == 0)
        std::fprintf(stderr, "\rYear %d: %d of %d days", progress.year, progress.dayOfYear, progress.daysInYear);
    std::fflush(stderr);
}

QString SharedBenchDiary::tenYearDiary()
{
    const QString folder = cacheFolder();
    const QString diary = folder + QLatin1Char('/') + diaryFolderName;
    if (!QDir().mkpath(folder))
        fail(QStringLiteral("cannot make the cache folder %1").arg(folder));
    // One process generates; the others wait for it and take its diary.
    QLockFile lock(folder + QStringLiteral("/generating.lock"));
    lock.setStaleLockTime(0);
    if (!lock.lock())
        fail(QStringLiteral("cannot lock the cache folder %1").arg(folder));
    if (readSummary() && QFileInfo(diary).isDir())
        return diary;

    const QString partial = diary + QStringLiteral(".partial");
    QDir(partial).removeRecursively();
    QDir(diary).removeRecursively();
    QFile::remove(summaryPath());
    std::fprintf(stderr, "Generating the ten-year diary of the benchmarks in %s\n", qPrintable(diary));
    QElapsedTimer timer;
    timer.start();
    DiaryCounts counts = DiaryGenerator::generate(partial, options(), &SharedBenchDiary::printProgress);
    counts.insert(QStringLiteral("seconds"), timer.elapsed() / 1000);
    counts.insert(QStringLiteral("bytes on disk"), sizeOnDisk(partial));
    if (!QDir().rename(partial, diary))
        fail(QStringLiteral("cannot move the generated diary to %1").arg(diary));

    QJsonObject stored;
    for (auto entry = counts.cbegin(); entry != counts.cend(); ++entry)
        stored.insert(entry.key(), double(entry.value()));
    QFile summary(summaryPath());
    if (!summary.open(QIODevice::WriteOnly)
        || summary.write(QJsonDocument(QJsonObject {{revisionKey, generatorRevision}, {countsKey, stored}}).toJson()) < 0)
        fail(QStringLiteral("cannot write %1").arg(summaryPath()));
    return diary;
}

DiaryCounts SharedBenchDiary::tenYearCounts()
{
    tenYearDiary();
    return readSummary().value_or(DiaryCounts());
}

QString SharedBenchDiary::copyOfTenYearDiary(const QString& directory)
{
    return copyOfDiary(tenYearDiary(), directory);
}

QString SharedBenchDiary::copyOfDiary(const QString& storeDirectory, const QString& directory)
{
    const QDir source(storeDirectory);
    if (QFileInfo::exists(directory))
        fail(QStringLiteral("%1 exists already").arg(directory));
    for (QDirIterator entries(source.path(), QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
         entries.hasNext();) {
        const QFileInfo entry(entries.next());
        const QString relative = source.relativeFilePath(entry.filePath());
        // A copy is a diary that was closed: the marker of a store left open stays behind.
        if (entry.filePath() == CoreDatabase::openMarkerURLForDirectoryPath(source.path()))
            continue;
        const QString target = directory + QLatin1Char('/') + relative;
        if (entry.isDir()) {
            QDir().mkpath(target);
            continue;
        }
        QDir().mkpath(QFileInfo(target).path());
        // The store itself is written by whoever opens it; element files only ever replaced.
        const bool elementFile = relative.contains(QLatin1Char('/'));
        if (elementFile && ::link(QFile::encodeName(entry.filePath()).constData(), QFile::encodeName(target).constData()) == 0)
            continue;
        if (!QFile::copy(entry.filePath(), target))
            fail(QStringLiteral("cannot copy %1 to %2").arg(entry.filePath(), target));
        QFile(target).setPermissions(QFile(target).permissions() | QFileDevice::WriteOwner);
    }
    return directory;
}

qint64 SharedBenchDiary::sizeOnDisk(const QString& folder)
{
    qint64 bytes = 0;
    for (QDirIterator entries(folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories); entries.hasNext();) {
        struct stat facts {};
        if (::lstat(QFile::encodeName(entries.next()).constData(), &facts) == 0)
            bytes += qint64(facts.st_blocks) * 512;
    }
    return bytes;
}

} // namespace benchdiary
