// A MacJournal document of one entry for every day of the ten-year diary (3,652 entries, each a
// title and a page of rich text) imported into a copy of that diary, loaded as the programs
// load it, with the rule that adds each entry after the day's own text: the time the document
// takes to be read and the entries to be imported, and the longest turn of the main thread
// meanwhile, each beside the work it stands on: unpacking and parsing the index with zlib and
// libxml2, and reading the entry files and writing the new texts with SQLite in one
// transaction.
#include "BenchEnvironment.h"
#include "MainThreadTurns.h"
#include "ProcessMemory.h"
#include "SharedBenchDiary.h"
#include "SqliteFloor.h"

#include "macjournal/MacJournalFixture.h"

#include "Core/store/CoreDatabase.h"
#include "MacOS/exchange/macjournal/MacJournalDocumentReading.h"
#include "MacOS/exchange/macjournal/MacJournalImportRun.h"
#include "MacOS/exchange/macjournal/MacJournalPackage.h"
#include "MacOS/shell/database/DiaryDatabaseController.h"
#include "platform/appkit/RtfReader.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QStandardPaths>

#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <sqlite3.h>
#include <zlib.h>

#include <QTextDocument>

#include <memory>

namespace {

struct Document {
    QString path;
    QByteArray packedIndex;
    qint64 unpackedIndexSize = 0;
    int entries = 0;
};

// The entry of a day: a page of text in two paragraphs, some of it bold and coloured.
QByteArray entryText(int number)
{
    QByteArray words;
    for (int word = 0; word < 120; ++word)
        words += (word % 11 == 0 ? "walked " : word % 7 == 0 ? "harbour " : "and ") + QByteArray::number(number % 97) + ' ';
    return "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Helvetica;}}{\\colortbl;\\red200\\green0\\blue0;}\\f0\\fs24 "
           "{\\b Morning.} " + words + "\\par\\cf1 Evening: " + words + "}";
}

const Document& document()
{
    static const Document made = [] {
        using namespace macjournaltest;
        Document document;
        const QDate first = benchdiary::SharedBenchDiary::firstDay().date();
        Journal tenYears = journal(QStringLiteral("Ten years"));
        QMap<QString, QByteArray> items;
        for (int day = 0; day < benchdiary::SharedBenchDiary::dayCount(); ++day) {
            const QString id = QStringLiteral("E%1").arg(day + 100000);
            const QString date = QDateTime(first.addDays(day), QTime(10, 30), Qt::UTC).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
            tenYears.entries.append(entry(date, id, QStringLiteral("Day %1").arg(day)));
            items.insert(id + QStringLiteral(".rtf"), entryText(day));
        }
        document.entries = int(tenYears.entries.size());
        const QByteArray xml = indexXml({tenYears});
        document.unpackedIndexSize = xml.size();
        document.packedIndex = gzip(xml);
        document.path = writeDocument(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation), QStringLiteral("Bench Journal"),
                                      document.packedIndex, items);
        return document;
    }();
    return made;
}

// Runs the event loop until the object says it finished; answers the seconds it took.
template <class Run>
double runToTheEnd(Run& run, benchdiary::MainThreadTurns& turns)
{
    QEventLoop loop;
    QObject::connect(&run, &Run::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    QElapsedTimer elapsed;
    turns.start();
    elapsed.start();
    run.start();
    loop.exec();
    const double seconds = double(elapsed.nsecsElapsed()) / 1e9;
    turns.stop();
    return seconds;
}

void reportTurns(benchmark::State& state, const benchdiary::MainThreadTurns& turns)
{
    state.counters["longest_turn_ms"] = turns.longestMs();
    state.counters["turns"] = double(turns.turns());
    state.counters["turns_over_50ms"] = double(turns.longTurns());
}

void BM_ReadDocument(benchmark::State& state)
{
    const Document& doc = document();
    for (auto _ : state) {
        benchdiary::MainThreadTurns turns;
        MacJournalDocumentReading reading(MacJournalPackage(doc.path), MacJournalIndexReader::defaultMaximumIndexSize);
        state.SetIterationTime(runToTheEnd(reading, turns));
        if (!reading.journals() || reading.journals()->front().entries.size() != doc.entries || reading.contentItems().size() != doc.entries) {
            state.SkipWithError("the document was not read");
            return;
        }
        reportTurns(state, turns);
    }
    state.counters["index_MB"] = double(doc.unpackedIndexSize) / 1e6;
}

// Unpacking the whole index at once and parsing it into a tree, and listing the content.
void BM_ReadDocument_Floor(benchmark::State& state)
{
    const Document& doc = document();
    for (auto _ : state) {
        QFile index(doc.path + QStringLiteral("/index.mjml.gz"));
        index.open(QIODevice::ReadOnly);
        const QByteArray packed = index.readAll();
        QByteArray xml(qsizetype(doc.unpackedIndexSize), Qt::Uninitialized);
        z_stream stream{};
        inflateInit2(&stream, 16 + MAX_WBITS);
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.constData()));
        stream.avail_in = uInt(packed.size());
        stream.next_out = reinterpret_cast<Bytef*>(xml.data());
        stream.avail_out = uInt(xml.size());
        if (inflate(&stream, Z_FINISH) != Z_STREAM_END)
            qFatal("cannot unpack");
        inflateEnd(&stream);
        xmlDocPtr tree = xmlReadMemory(xml.constData(), int(xml.size()), nullptr, nullptr, XML_PARSE_NONET);
        benchmark::DoNotOptimize(tree);
        xmlFreeDoc(tree);
        benchmark::DoNotOptimize(QDir(doc.path + QStringLiteral("/Content")).entryList(QDir::Files).size());
    }
}

void BM_ImportAppending(benchmark::State& state)
{
    const Document& doc = document();
    for (auto _ : state) {
        const QString support = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Lorvendale");
        QDir(support).removeRecursively();
        QDir().mkpath(support);
        benchdiary::SharedBenchDiary::copyOfTenYearDiary(DiaryDatabaseController::databasePath());
        DiaryDatabaseController database;
        if (!database.loadDatabase()) {
            state.SkipWithError("the diary could not be loaded");
            return;
        }
        MacJournalDocumentReading reading(MacJournalPackage(doc.path), MacJournalIndexReader::defaultMaximumIndexSize);
        benchdiary::MainThreadTurns readingTurns;
        runToTheEnd(reading, readingTurns);
        MacJournalImportRun::Choice choice{reading.journals(), {&reading.journals()->front()}, 2};
        QFont title(QStringLiteral("Helvetica"), 13);
        title.setBold(true);
        MacJournalImportRun run(database.diary(), choice, MacJournalPackage(doc.path), reading.contentItems(), title);
        benchdiary::ProcessMemory::resetPeak();
        const qint64 before = benchdiary::ProcessMemory::residentKilobytes();
        benchdiary::MainThreadTurns turns;
        state.SetIterationTime(runToTheEnd(run, turns));
        if (!run.succeeded() || run.importedEntryCount() != doc.entries) {
            state.SkipWithError("the entries were not imported");
            return;
        }
        reportTurns(state, turns);
        state.counters["memory_added_MB"] = double(benchdiary::ProcessMemory::peakResidentKilobytes() - before) / 1024;
        database.unloadDatabase();
    }
    state.counters["entries"] = doc.entries;
}

// Reading each entry's file and its rich text, and writing the days' new texts with SQLite, all
// in one transaction.
void BM_ImportAppending_Floor(benchmark::State& state)
{
    const Document& doc = document();
    for (auto _ : state) {
        state.PauseTiming();
        const QString directory = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/floor-diary");
        QDir(directory).removeRecursively();
        benchdiary::SharedBenchDiary::copyOfTenYearDiary(directory);
        benchdiary::SqliteFloor floor(CoreDatabase::storeURLForDirectoryPath(directory), true);
        sqlite3* connection = floor.connection();
        sqlite3_stmt* update = nullptr;
        sqlite3_prepare_v2(connection,
                           "UPDATE ZELEMENT SET ZTEXTDATA = ? WHERE Z_ENT = (SELECT Z_ENT FROM Z_PRIMARYKEY WHERE Z_NAME = 'TextElement')"
                           " AND ZDAY = (SELECT Z_PK FROM ZDAY WHERE ZDATE = ?)",
                           -1, &update, nullptr);
        const QDate first = benchdiary::SharedBenchDiary::firstDay().date();
        state.ResumeTiming();
        floor.execute("BEGIN");
        for (int day = 0; day < doc.entries; ++day) {
            QFile content(doc.path + QStringLiteral("/Content/E%1.rtf").arg(day + 100000));
            content.open(QIODevice::ReadOnly);
            const QByteArray bytes = content.readAll();
            QTextDocument text;
            appkit::RtfReader::read(bytes, text);
            sqlite3_bind_blob(update, 1, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int64(update, 2, QDateTime(first.addDays(day), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch());
            if (sqlite3_step(update) != SQLITE_DONE || sqlite3_changes(connection) != 1)
                qFatal("cannot update the text of day %d: %s", day, sqlite3_errmsg(connection));
            sqlite3_reset(update);
        }
        floor.execute("COMMIT");
        state.PauseTiming();
        sqlite3_finalize(update);
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(BM_ReadDocument)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ReadDocument_Floor)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ImportAppending)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_ImportAppending_Floor)->Unit(benchmark::kSecond)->Iterations(1);

int main(int argc, char** argv)
{
    const BenchEnvironment environment;
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
