// The export of the text entries of the ten-year diary into one document, rich text (RTF) and
// plain text, as the program runs it (one entry per turn of the event loop), beside its floor
// in the same run: the entries' stored rich text read with SQLite in date order and written to
// one file. Throughput is in entries per second; the longest main-thread turn is shown too.
#include "BenchDiaryCopy.h"
#include "BenchEnvironment.h"
#include "MainThreadTurns.h"
#include "SqliteFloor.h"

#include "Core/elementsettings/TextConfigurationNode.h"
#include "Core/model/TextElement.h"
#include "Core/registry/ElementInfo.h"
#include "MacOS/exchange/ExchangeClasses.h"
#include "MacOS/exchange/plaintext/PlainTextExporter.h"
#include "platform/files/BackgroundRemoval.h"
#include "platform/foundation/ClassRegistry.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>

#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <memory>

namespace {

struct Shared {
    QString folder;
    std::unique_ptr<benchdiary::BenchDiaryCopy> diary;
};

Shared& shared()
{
    static Shared instance;
    return instance;
}

class ExportWait : public PlainTextExporterDelegate {
public:
    void exporterFailed(PlainTextExporter&, const foundation::Error& error) override
    {
        failure = error;
        loop.quit();
    }
    void exporterProceeded(PlainTextExporter&, double, const QDateTime&) override { ++entries; }
    void exporterSucceeded(PlainTextExporter&) override { loop.quit(); }
    QEventLoop loop;
    foundation::Error failure;
    qint64 entries = 0;
};

TextConfigurationNode* textConfiguration()
{
    ElementInfo* info = ElementInfo::elementInfoForElementClass(&TextElement::staticEntityClass());
    return info ? qobject_cast<TextConfigurationNode*>(info->configuration()) : nullptr;
}

void setCounters(benchmark::State& state, qint64 entries, const QString& path, double seconds)
{
    state.counters["entries"] = double(entries);
    state.counters["entries_per_s"] = double(entries) / seconds;
    state.counters["MB"] = double(QFileInfo(path).size()) / 1e6;
}

void exportTenYears(benchmark::State& state, PlainTextExporter::Mode mode, const QString& fileName)
{
    const QString path = QDir(shared().folder).filePath(fileName);
    benchdiary::MainThreadTurns turns;
    double seconds = 0;
    qint64 entries = 0;
    for (auto _ : state) {
        ExportWait wait;
        PlainTextExporter exporter;
        exporter.setDiary(shared().diary->diary());
        exporter.setDelegate(&wait);
        exporter.setMode(mode);
        exporter.setPath(path);
        exporter.setConfiguration(textConfiguration());
        QElapsedTimer timer;
        timer.start();
        turns.start();
        exporter.begin();
        wait.loop.exec();
        turns.stop();
        seconds = double(timer.nsecsElapsed()) / 1e9;
        if (!wait.failure.isNull()) {
            state.SkipWithError(qPrintable(wait.failure.description()));
            return;
        }
        entries = wait.entries;
    }
    setCounters(state, entries, path, seconds);
    state.counters["longest_turn_ms"] = turns.longestMs();
}

void BM_TextExportTenYears_Rtf(benchmark::State& state)
{
    exportTenYears(state, PlainTextExporter::Mode::Rtf, QStringLiteral("Entries.rtf"));
}

void BM_TextExportTenYears_PlainText(benchmark::State& state)
{
    exportTenYears(state, PlainTextExporter::Mode::PlainText, QStringLiteral("Entries.txt"));
}

// The floor: every entry's stored rich text, in date order, read with SQLite and written to one
// file, with nothing converted.
void BM_TextExportTenYears_Floor(benchmark::State& state)
{
    const QString path = QDir(shared().folder).filePath(QStringLiteral("Floor.rtf"));
    benchdiary::SqliteFloor floor(shared().diary->storeFile());
    double seconds = 0;
    qint64 entries = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            state.SkipWithError("the floor's file cannot be written");
            return;
        }
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(floor.connection(),
                           "SELECT e.ZTEXTDATA FROM ZELEMENT e JOIN ZDAY d ON d.Z_PK = e.ZDAY "
                           "WHERE e.ZTEXTDATA IS NOT NULL ORDER BY d.ZDATE",
                           -1, &statement, nullptr);
        entries = 0;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            out.write(static_cast<const char*>(sqlite3_column_blob(statement, 0)), sqlite3_column_bytes(statement, 0));
            ++entries;
        }
        sqlite3_finalize(statement);
        out.close();
        seconds = double(timer.nsecsElapsed()) / 1e9;
    }
    setCounters(state, entries, path, seconds);
}

} // namespace

BENCHMARK(BM_TextExportTenYears_Rtf)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();
BENCHMARK(BM_TextExportTenYears_PlainText)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();
BENCHMARK(BM_TextExportTenYears_Floor)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();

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
