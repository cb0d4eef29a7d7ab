// The archive exchange on the ten-year diary: the whole diary exported into an archive and that
// archive imported into an empty diary, each beside copying files with `cp -r` in the same run
// (the store folder, and the archive the import reads). Throughput is in bytes of the files
// written or read and in files per second; memory_growth_MB is how much more the process held
// at its most during the run than before it; import_speed_of_export is the export's time over
// the import's. The imported diary is then compared with the original (objects of each kind,
// texts), and the archive imported into it a second time must change no count.
#include "BenchDiaryCopy.h"
#include "CollectorRepeats.h"
#include "BenchEnvironment.h"
#include "MainThreadTurns.h"
#include "ProcessMemory.h"
#include "SharedBenchDiary.h"

#include "Core/model/Day.h"
#include "Core/model/Diary.h"
#include "Core/model/DiarySelector.h"
#include "Core/model/TextElement.h"
#include "Core/registry/ElementInfo.h"
#include "Core/store/CoreDatabase.h"
#include "MacOS/exchange/ExchangeClasses.h"
#include "MacOS/exchange/export/Exporter.h"
#include "MacOS/exchange/export/FileExportStream.h"
#include "MacOS/exchange/import/FileImportStream.h"
#include "MacOS/exchange/import/Importer.h"
#include "platform/files/BackgroundRemoval.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/objectstore/Context.h"
#include "platform/objectstore/Model.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>

namespace {

struct Shared {
    QString folder;
    std::unique_ptr<benchdiary::BenchDiaryCopy> diary;
    QString archive;
    double exportSeconds = 0;
    QString imported;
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

// How much more the process holds at its most during a run than before it.
class MemoryGrowth {
public:
    MemoryGrowth() { start(); }
    void start()
    {
        benchdiary::ProcessMemory::resetPeak();
        m_before = benchdiary::ProcessMemory::residentKilobytes();
    }
    double megabytes() const { return double(benchdiary::ProcessMemory::peakResidentKilobytes() - m_before) / 1024.0; }

private:
    qint64 m_before = 0;
};

// The objects that travel through archives, by entity.
const QStringList countedEntities{"Day", "TextElement", "FeelingElement", "WeatherElement", "MailElementItem", "MailFile", "CalendarElementEvent",
                                  "NewsElementItem", "ChatElementItem", "WebsitesElementItem", "WebsitesDomain", "MusicElementItem", "PhotoElementItem",
                                  "CameraImageElementItem", "ScreenCaptureElementItem", "ComputerUsageElementItem", "ApplicationsUsageElementItem",
                                  "Application", "PersonsElementItem", "Person", "PlaceElementItem", "Place", "TopicElementItem", "Topic"};

QMap<QString, qint64> countsOf(store::Context& context)
{
    QMap<QString, qint64> counts;
    for (const QString& entity : countedEntities) {
        store::FetchRequest request;
        request.entity = context.model().entity(entity);
        request.includesSubentities = false;
        counts.insert(entity, context.count(request).value_or(-1));
    }
    return counts;
}

// The plain text of each day's entry, by day.
QMap<QDateTime, QString> textsOf(Diary* diary)
{
    QMap<QDateTime, QString> texts;
    for (Day* day : diary->days()) {
        if (TextElement* text = day->textElementOnlyIfExists(true))
            texts.insert(day->date(), text->text().string());
    }
    return texts;
}

int differingCounts(const QMap<QString, qint64>& before, const QMap<QString, qint64>& after, const char* title)
{
    int differing = 0;
    std::fprintf(stderr, "%-30s %12s %12s\n", title, "before", "after");
    for (const QString& entity : countedEntities) {
        std::fprintf(stderr, "%-30s %12lld %12lld\n", qPrintable(entity), before.value(entity), after.value(entity));
        differing += before.value(entity) != after.value(entity);
    }
    return differing;
}

int differingTexts(const QMap<QDateTime, QString>& expected, const QMap<QDateTime, QString>& found)
{
    int differing = 0;
    for (auto text = expected.cbegin(); text != expected.cend(); ++text)
        differing += found.value(text.key()) != text.value();
    return differing + int(std::abs(found.size() - expected.size()));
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
    MemoryGrowth memory;
    const std::optional<double> seconds = timedRuns(state, [&] {
        removeFolder(archive);
        memory.start();
    }, [&](QString* why) { return exportInto(archive, turns, why); });
    if (!seconds)
        return;
    state.counters["memory_growth_MB"] = memory.megabytes();
    shared().exportSeconds = *seconds;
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

// The diary of an open store, as the programs load it; none when the store did not open.
Diary* loadedDiary(CoreDatabase& database)
{
    if (!database.open())
        return nullptr;
    Diary* diary = DiarySelector::selectDiaryInContext(database.context());
    diary->setDataPath(database.dataPathForObject(diary));
    return diary;
}

struct ImportOutcome {
    double seconds = 0;
    double memoryGrowthMB = 0;
    int failedDays = 0;
    foundation::Error failure;
};

// The shared archive into the diary, timed (the caller has paused the timing), without the
// pause between days that leaves the event loop to the user interface (the program waits
// 0.1 s after each day).
ImportOutcome importArchive(benchmark::State& state, Diary* diary, benchdiary::MainThreadTurns& turns)
{
    FileImportStream stream(shared().archive);
    ImportWait wait;
    Importer importer(diary, &stream, &wait);
    importer.setPauseBetweenDays(std::chrono::milliseconds(0));
    MemoryGrowth memory;
    state.ResumeTiming();
    QElapsedTimer timer;
    timer.start();
    turns.start();
    importer.beginImport();
    wait.loop.exec();
    turns.stop();
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    state.PauseTiming();
    return {seconds, memory.megabytes(), wait.failedDays, wait.failure};
}

// The archive of the export into an empty diary; then the imported diary against the
// original: the objects of each kind and every text.
void BM_ImportTenYears(benchmark::State& state)
{
    if (shared().archive.isEmpty()) {
        state.SkipWithError("no archive: run BM_ExportTenYears first");
        return;
    }
    benchdiary::MainThreadTurns turns;
    const QString directory = QDir(shared().folder).filePath(QStringLiteral("Imported.noindex"));
    ImportOutcome outcome;
    int kindsDiffering = 0;
    int textsDiffering = 0;
    for (auto _ : state) {
        state.PauseTiming();
        removeFolder(directory);
        CoreDatabase database(DatabaseModelInfo::diary(), directory);
        Diary* diary = loadedDiary(database);
        if (!diary) {
            state.SkipWithError("the empty diary does not open");
            return;
        }
        outcome = importArchive(state, diary, turns);
        if (!outcome.failure.isNull()) {
            state.SkipWithError(qPrintable(outcome.failure.description()));
            return;
        }
        kindsDiffering = differingCounts(countsOf(shared().diary->context()), countsOf(*database.context()), "exported and imported");
        textsDiffering = differingTexts(textsOf(shared().diary->diary()), textsOf(diary));
        database.close();
        files::BackgroundRemoval::waitForRemovals();
        state.ResumeTiming();
    }
    setThroughput(state, factsOf(shared().archive), outcome.seconds);
    state.counters["memory_growth_MB"] = outcome.memoryGrowthMB;
    state.counters["failed_days"] = outcome.failedDays;
    state.counters["longest_turn_ms"] = turns.longestMs();
    state.counters["import_speed_of_export"] = shared().exportSeconds / outcome.seconds;
    state.counters["kinds_differing"] = kindsDiffering;
    state.counters["texts_differing"] = textsDiffering;
    shared().imported = directory;
}

// The same archive into the diary that holds it already: nothing may be added or changed.
void BM_ImportTenYearsAgain(benchmark::State& state)
{
    if (shared().imported.isEmpty()) {
        state.SkipWithError("no imported diary: run BM_ImportTenYears first");
        return;
    }
    benchdiary::MainThreadTurns turns;
    ImportOutcome outcome;
    int kindsChanged = 0;
    int textsChanged = 0;
    for (auto _ : state) {
        state.PauseTiming();
        CoreDatabase database(DatabaseModelInfo::diary(), shared().imported);
        Diary* diary = loadedDiary(database);
        if (!diary) {
            state.SkipWithError("the imported diary does not open");
            return;
        }
        const QMap<QString, qint64> before = countsOf(*database.context());
        const QMap<QDateTime, QString> texts = textsOf(diary);
        outcome = importArchive(state, diary, turns);
        if (!outcome.failure.isNull()) {
            state.SkipWithError(qPrintable(outcome.failure.description()));
            return;
        }
        kindsChanged = differingCounts(before, countsOf(*database.context()), "imported once and twice");
        textsChanged = differingTexts(texts, textsOf(diary));
        database.close();
        files::BackgroundRemoval::waitForRemovals();
        state.ResumeTiming();
    }
    setThroughput(state, factsOf(shared().archive), outcome.seconds);
    state.counters["memory_growth_MB"] = outcome.memoryGrowthMB;
    state.counters["failed_days"] = outcome.failedDays;
    state.counters["longest_turn_ms"] = turns.longestMs();
    state.counters["kinds_changed"] = kindsChanged;
    state.counters["texts_changed"] = textsChanged;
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

// The runs over the whole diary take minutes: one iteration each; the floors, seconds: three
// repetitions for the spread.
BENCHMARK(BM_ExportTenYears)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_ExportTenYears_Floor)->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(3)->UseRealTime();
BENCHMARK(BM_ImportTenYears)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_ImportTenYears_Floor)->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(3)->UseRealTime();
BENCHMARK(BM_ImportTenYearsAgain)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

int main(int argc, char** argv)
{
    BenchEnvironment environment;
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    registerExchangeClasses(foundation::ClassRegistry::shared());

    Shared& bench = shared();
    bench.folder = environment.homePath();
    bench.diary = std::make_unique<benchdiary::BenchDiaryCopy>(QDir(bench.folder).filePath(QStringLiteral("Database.noindex")));
    // The copy holds only what the collectors write, so that an archive carries all of it.
    benchdiary::removeRepeatsTheCollectorsNeverWrite(bench.diary->diary());

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    bench.diary.reset();
    files::BackgroundRemoval::waitForRemovals();
    return 0;
}
