// The archive exchange on the ten-year diary: the whole diary exported into an archive and that
// archive imported into an empty diary, each beside copying files with `cp -r` in the same run
// (the store folder, and the archive the import reads). Throughput is in bytes of the files
// written or read and in files per second.
#include "BenchDiaryCopy.h"
#include "BenchEnvironment.h"
#include "MainThreadTurns.h"
#include "SharedBenchDiary.h"

#include "Core/model/Diary.h"
#include "Core/model/DiarySelector.h"
#include "Core/registry/ElementInfo.h"
#include "Core/store/CoreDatabase.h"
#include "MacOS/exchange/ExchangeClasses.h"
#include "MacOS/exchange/export/Exporter.h"
#include "MacOS/exchange/export/FileExportStream.h"
#include "MacOS/exchange/import/FileImportStream.h"
#include "MacOS/exchange/import/Importer.h"
#include "platform/files/BackgroundRemoval.h"
#include "platform/foundation/ClassRegistry.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <optional>

namespace {

struct Shared {
    QString folder;
    std::unique_ptr<benchdiary::BenchDiaryCopy> diary;
    QString archive;
};

Shared& shared()
{
    static Shared instance;
    return instance;
}

struct FolderFacts {
    qint64 files = 0;
    qint64 bytes = 0;
};

FolderFacts factsOf(const QString& folder)
{
    FolderFacts facts;
    for (QDirIterator entries(folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories); entries.hasNext();) {
        entries.next();
        ++facts.files;
        facts.bytes += entries.fileInfo().size();
    }
    return facts;
}

void removeFolder(const QString& folder)
{
    QDir(folder).removeRecursively();
}

void setThroughput(benchmark::State& state, const FolderFacts& facts, double seconds)
{
    state.counters["files"] = double(facts.files);
    state.counters["MB"] = double(facts.bytes) / 1e6;
    state.counters["MB_per_s"] = double(facts.bytes) / 1e6 / seconds;
    state.counters["files_per_s"] = double(facts.files) / seconds;
}

class ExportWait : public ExporterDelegate {
public:
    void exporterFailed(Exporter&, const foundation::Error& error) override
    {
        failure = error;
        loop.quit();
    }
    void exporterProceeded(Exporter&, double, const QDateTime&) override {}
    void exporterSucceeded(Exporter&) override { loop.quit(); }
    QEventLoop loop;
    foundation::Error failure;
};

class ImportWait : public ImporterDelegate {
public:
    void importerProceeded(Importer&, double, const QDateTime&) override {}
    void importerEncounteredErrorForDay(Importer&, const ImportedDayPointer&) override { ++failedDays; }
    void importerFailed(Importer&, const foundation::Error& error) override
    {
        failure = error;
        loop.quit();
    }
    void importerCompleted(Importer&) override { loop.quit(); }
    QEventLoop loop;
    foundation::Error failure;
    int failedDays = 0;
};

// Every kind this program has an exporter of.
QList<ElementInfo*> exportedKinds()
{
    QList<ElementInfo*> kinds;
    for (ElementInfo* info : ElementInfo::elementInfos()) {
        if (info->exporterClass())
            kinds.append(info);
    }
    return kinds;
}

bool exportInto(const QString& archive, benchdiary::MainThreadTurns& turns, QString* why)
{
    FileExportStream stream(archive);
    ExportWait wait;
    Exporter exporter(shared().diary->diary(), &stream, &wait);
    exporter.setElementInfos(exportedKinds());
    turns.start();
    exporter.beginExport();
    wait.loop.exec();
    turns.stop();
    *why = wait.failure.description();
    return wait.failure.isNull();
}

// Each iteration prepares untimed, then runs the work timed: the seconds of the last run, or
// nothing when the work failed (the benchmark then says why).
std::optional<double> timedRuns(benchmark::State& state, const std::function<void()>& prepare, const std::function<bool(QString*)>& work)
{
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        prepare();
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        QString why;
        if (!work(&why)) {
            state.SkipWithError(qPrintable(why));
            return std::nullopt;
        }
        seconds = double(timer.nsecsElapsed()) / 1e9;
    }
    return seconds;
}

// The whole diary into a new archive, with every kind this program exports.
void BM_ExportTenYears(benchmark::State& state)
{
    const QString archive = QDir(shared().folder).filePath(QStringLiteral("Exported.lorvendale-archive"));
    benchdiary::MainThreadTurns turns;
    const std::optional<double> seconds = timedRuns(state, [&] { removeFolder(archive); }, [&](QString* why) { return exportInto(archive, turns, why); });
    if (!seconds)
        return;
    setThroughput(state, factsOf(archive), *seconds);
    state.counters["days"] = double(QDir(archive).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
    state.counters["kinds"] = double(exportedKinds().size());
    state.counters["longest_turn_ms"] = turns.longestMs();
    shared().archive = archive;
}

void copyWithCp(benchmark::State& state, const QString& source, const QString& target)
{
    const std::optional<double> seconds = timedRuns(state, [&] { removeFolder(target); }, [&](QString* why) {
        *why = QStringLiteral("cp failed");
        return QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-r"), source, target}) == 0;
    });
    if (seconds)
        setThroughput(state, factsOf(target), *seconds);
    removeFolder(target);
}

// The floor of the export: `cp -r` of the store folder, the diary's own files and its store.
void BM_ExportTenYears_Floor(benchmark::State& state)
{
    copyWithCp(state, shared().diary->directory(), QDir(shared().folder).filePath(QStringLiteral("StoreCopy")));
}

// The archive of the export into an empty diary, without the pause between days that leaves
// the event loop to the user interface (the program waits 0.1 s after each day).
void BM_ImportTenYears(benchmark::State& state)
{
    if (shared().archive.isEmpty()) {
        state.SkipWithError("no archive: run BM_ExportTenYears first");
        return;
    }
    benchdiary::MainThreadTurns turns;
    double seconds = 0;
    int failedDays = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString directory = QDir(shared().folder).filePath(QStringLiteral("Imported.noindex"));
        removeFolder(directory);
        CoreDatabase database(DatabaseModelInfo::diary(), directory);
        if (!database.open()) {
            state.SkipWithError("the empty diary does not open");
            return;
        }
        Diary* diary = DiarySelector::selectDiaryInContext(database.context());
        diary->setDataPath(database.dataPathForObject(diary));
        FileImportStream stream(shared().archive);
        ImportWait wait;
        Importer importer(diary, &stream, &wait);
        importer.setPauseBetweenDays(std::chrono::milliseconds(0));
        state.ResumeTiming();

        QElapsedTimer timer;
        timer.start();
        turns.start();
        importer.beginImport();
        wait.loop.exec();
        turns.stop();
        seconds = double(timer.nsecsElapsed()) / 1e9;
        if (!wait.failure.isNull()) {
            state.SkipWithError(qPrintable(wait.failure.description()));
            return;
        }
        failedDays = wait.failedDays;
        state.PauseTiming();
        database.close();
        files::BackgroundRemoval::waitForRemovals();
        state.ResumeTiming();
    }
    setThroughput(state, factsOf(shared().archive), seconds);
    state.counters["failed_days"] = failedDays;
    state.counters["longest_turn_ms"] = turns.longestMs();
}

// The floor of the import: `cp -r` of the archive it reads.
void BM_ImportTenYears_Floor(benchmark::State& state)
{
    if (shared().archive.isEmpty()) {
        state.SkipWithError("no archive: run BM_ExportTenYears first");
        return;
    }
    copyWithCp(state, shared().archive, QDir(shared().folder).filePath(QStringLiteral("ArchiveCopy")));
}

} // namespace

// Each run takes seconds: one iteration each, three repetitions for the spread.
BENCHMARK(BM_ExportTenYears)->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(3)->UseRealTime();
BENCHMARK(BM_ExportTenYears_Floor)->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(3)->UseRealTime();
BENCHMARK(BM_ImportTenYears)->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(3)->UseRealTime();
BENCHMARK(BM_ImportTenYears_Floor)->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(3)->UseRealTime();

int main(int argc, char** argv)
{
    BenchEnvironment environment;
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    registerExchangeClasses(foundation::ClassRegistry::shared());

    Shared& bench = shared();
    bench.folder = environment.homePath();
    bench.diary = std::make_unique<benchdiary::BenchDiaryCopy>(QDir(bench.folder).filePath(QStringLiteral("Database.noindex")));

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    bench.diary.reset();
    files::BackgroundRemoval::waitForRemovals();
    return 0;
}
