// A calendar of 100,000 events handed to the calendar collector of a copy of the ten-year
// diary, loaded as the programs load it (with the search engine and the autosaver): the time
// until every event is stored and the longest single turn of the main thread meanwhile, beside
// the same rows inserted with SQLite alone, ten to a transaction as the collector commits them,
// and all in one.
#include "BenchEnvironment.h"
#include "MainThreadTurns.h"
#include "SharedBenchDiary.h"
#include "SqliteFloor.h"

#include "Core/registry/ElementInfo.h"
#include "Core/store/CoreDatabase.h"
#include "MacOS/collectors/calendar/DaemonCalendarDataCollector.h"
#include "MacOS/collectors/framework/DaemonDataCollectorManager.h"
#include "MacOS/shell/database/DiaryDatabaseController.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/sources/SourceSettings.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTimer>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>

namespace {

constexpr int eventCount = 100000;
constexpr int rowsPerTransaction = 10;

// The ten-year diary runs from 2010 to 2019: the events lie on its days, a few dozen a day.
QDateTime startOfEvent(int number)
{
    const QDateTime first(QDate(2010, 1, 1), QTime(7, 0), Qt::UTC);
    return first.addDays(number % 3650).addSecs(qint64(number / 3650) * 1200);
}

QByteArray calendarText()
{
    QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Lorvendale benchmarks//EN\r\nX-WR-CALNAME:Bench\r\n";
    for (int number = 0; number < eventCount; ++number) {
        const QDateTime start = startOfEvent(number);
        text += "BEGIN:VEVENT\r\nUID:bench-" + QByteArray::number(number) + "@lorvendale\r\nDTSTAMP:20200101T120000Z\r\nDTSTART:"
            + start.toString(QStringLiteral("yyyyMMddTHHmmssZ")).toLatin1() + "\r\nDTEND:"
            + start.addSecs(900).toString(QStringLiteral("yyyyMMddTHHmmssZ")).toLatin1() + "\r\nSUMMARY:Meeting number "
            + QByteArray::number(number) + "\r\nLOCATION:Room 4\r\nEND:VEVENT\r\n";
    }
    return text + "END:VCALENDAR\r\n";
}

QString calendarFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/bench-calendars");
}

qint64 entityNumber(sqlite3* connection, const char* name)
{
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(connection, "SELECT Z_ENT FROM Z_PRIMARYKEY WHERE Z_NAME = ?", -1, &statement, nullptr);
    sqlite3_bind_text(statement, 1, name, -1, SQLITE_STATIC);
    const qint64 number = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int64(statement, 0) : 0;
    sqlite3_finalize(statement);
    return number;
}

// The most memory the process has held so far.
double peakMemoryMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    }
    return 0;
}

qint64 benchEventsIn(const QString& storeFile)
{
    benchdiary::SqliteFloor floor(storeFile);
    return floor.readRows("SELECT Z_PK FROM ZCALENDARELEMENTEVENT WHERE ZID LIKE 'bench-%'");
}

// The collector at work: from the moment the calendar file is there until its last event is
// stored, with the event loop running as in the programs.
void BM_CalendarInput(benchmark::State& state)
{
    const QByteArray text = calendarText();
    for (auto _ : state) {
        const QString support = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Lorvendale");
        QDir(support).removeRecursively();
        QDir(calendarFolder()).removeRecursively();
        QDir().mkpath(support);
        QDir().mkpath(calendarFolder());
        benchdiary::SharedBenchDiary::copyOfTenYearDiary(DiaryDatabaseController::databasePath());
        DiaryDatabaseController database;
        if (!database.loadDatabase()) {
            state.SkipWithError("the diary could not be loaded");
            return;
        }
        DaemonDataCollectorManager manager;
        manager.initWithDiary(database.diary());
        auto* collector = qobject_cast<DaemonCalendarDataCollector*>(manager.collectors().value(0));
        if (!collector) {
            state.SkipWithError("no calendar collector");
            return;
        }
        collector->setWatchLatency(std::chrono::milliseconds(50));
        manager.start();
        QueryController& written = *collector->modificationQueryController();

        // Written elsewhere and moved in, as calendar programs replace their files.
        const QString staged = QDir(calendarFolder()).filePath(QStringLiteral("../bench.ics.part"));
        QFile file(staged);
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size()) {
            state.SkipWithError("the calendar could not be written");
            return;
        }
        file.close();

        benchdiary::MainThreadTurns turns;
        QEventLoop loop;
        bool reported = false;
        QTimer watch;
        watch.setInterval(5);
        QObject::connect(&watch, &QTimer::timeout, &loop, [&] {
            reported = reported || written.queuedItemCount() > 0;
            if (reported && written.queuedItemCount() == 0)
                loop.quit();
        });
        // Besides the longest turn: how many were longer than a window may take.
        int longTurns = 0;
        QElapsedTimer sinceLastTurn;
        QTimer turnCounter;
        turnCounter.setInterval(0);
        QObject::connect(&turnCounter, &QTimer::timeout, [&] {
            if (sinceLastTurn.isValid() && sinceLastTurn.elapsed() > 50)
                ++longTurns;
            sinceLastTurn.restart();
        });
        QElapsedTimer elapsed;
        turnCounter.start();
        turns.start();
        watch.start();
        elapsed.start();
        QFile::rename(staged, QDir(calendarFolder()).filePath(QStringLiteral("bench.ics")));
        loop.exec();
        const double seconds = double(elapsed.nsecsElapsed()) / 1e9;
        turns.stop();
        watch.stop();
        turnCounter.stop();
        state.SetIterationTime(seconds);
        state.counters["longest_turn_ms"] = turns.longestMs();
        state.counters["turns"] = double(turns.turns());
        for (const auto& [bucket, count] : turns.histogram())
            state.counters[bucket] = count;
        state.counters["turns_over_50ms"] = longTurns;
        state.counters["peak_memory_MB"] = peakMemoryMegabytes();

        manager.stop();
        manager.dispose();
        database.unloadDatabase();
        state.counters["events_stored"] = double(benchEventsIn(CoreDatabase::storeURLForDirectoryPath(DiaryDatabaseController::databasePath())));
    }
}

// The same rows with SQLite alone: each event's row, and the calendar element of its day where
// the day has none yet.
void insertFloorRows(benchmark::State& state, int perTransaction)
{
    for (auto _ : state) {
        state.PauseTiming();
        const QString directory = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/floor-diary");
        QDir(directory).removeRecursively();
        benchdiary::SharedBenchDiary::copyOfTenYearDiary(directory);
        benchdiary::SqliteFloor floor(CoreDatabase::storeURLForDirectoryPath(directory), true);
        sqlite3* connection = floor.connection();
        floor.execute("PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;");
        const qint64 elementEntity = entityNumber(connection, "CalendarElement");
        const qint64 eventEntity = entityNumber(connection, "CalendarElementEvent");
        sqlite3_stmt* element = nullptr;
        sqlite3_stmt* newElement = nullptr;
        sqlite3_stmt* event = nullptr;
        // By the day's index: the kind's index would have SQLite read every calendar element.
        sqlite3_prepare_v2(connection, "SELECT Z_PK FROM ZELEMENT WHERE ZDAY = (SELECT Z_PK FROM ZDAY WHERE ZDATE = ?) AND +Z_ENT = ?", -1, &element,
            nullptr);
        sqlite3_prepare_v2(connection, "INSERT INTO ZELEMENT (Z_ENT, ZDAY, ZIMPORTSTATE) SELECT ?, Z_PK, 0 FROM ZDAY WHERE ZDATE = ?", -1,
            &newElement, nullptr);
        sqlite3_prepare_v2(connection,
            "INSERT INTO ZCALENDARELEMENTEVENT (Z_ENT, ZID, ZTITLE, ZCALENDAR, ZBEGINDATE, ZENDDATE, ZCHANGEDATE, ZWASDELETED, ZIMPORTSTATE, ZELEMENT)"
            " VALUES (?, ?, ?, 'Bench', ?, ?, ?, 0, 0, ?)",
            -1, &event, nullptr);
        state.ResumeTiming();
        for (int number = 0; number < eventCount; ++number) {
            if (number % perTransaction == 0)
                floor.execute("BEGIN");
            const QDateTime start = startOfEvent(number);
            const qint64 day = QDateTime(start.date(), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();
            sqlite3_bind_int64(element, 1, day);
            sqlite3_bind_int64(element, 2, elementEntity);
            qint64 elementKey = sqlite3_step(element) == SQLITE_ROW ? sqlite3_column_int64(element, 0) : 0;
            sqlite3_reset(element);
            if (!elementKey) {
                sqlite3_bind_int64(newElement, 1, elementEntity);
                sqlite3_bind_int64(newElement, 2, day);
                sqlite3_step(newElement);
                sqlite3_reset(newElement);
                elementKey = sqlite3_last_insert_rowid(connection);
            }
            const QByteArray uid = "bench-" + QByteArray::number(number) + "@lorvendale";
            const QByteArray title = "Meeting number " + QByteArray::number(number);
            sqlite3_bind_int64(event, 1, eventEntity);
            sqlite3_bind_text(event, 2, uid.constData(), int(uid.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(event, 3, title.constData(), int(title.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int64(event, 4, start.toMSecsSinceEpoch());
            sqlite3_bind_int64(event, 5, start.addSecs(900).toMSecsSinceEpoch());
            sqlite3_bind_int64(event, 6, QDateTime(QDate(2020, 1, 1), QTime(12, 0), Qt::UTC).toMSecsSinceEpoch());
            sqlite3_bind_int64(event, 7, elementKey);
            if (sqlite3_step(event) != SQLITE_DONE)
                qFatal("cannot insert: %s", sqlite3_errmsg(connection));
            sqlite3_reset(event);
            if (number % perTransaction == perTransaction - 1 || number == eventCount - 1)
                floor.execute("COMMIT");
        }
        state.PauseTiming();
        sqlite3_finalize(element);
        sqlite3_finalize(newElement);
        sqlite3_finalize(event);
        state.ResumeTiming();
    }
}

void BM_CalendarInput_Floor(benchmark::State& state)
{
    insertFloorRows(state, rowsPerTransaction);
}

void BM_CalendarInput_FloorOneTransaction(benchmark::State& state)
{
    insertFloorRows(state, eventCount);
}

} // namespace

BENCHMARK(BM_CalendarInput)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_CalendarInput_Floor)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_CalendarInput_FloorOneTransaction)->Unit(benchmark::kSecond)->Iterations(1);

int main(int argc, char** argv)
{
    BenchEnvironment environment;
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    foundation::ClassRegistry::shared().registerClass<DaemonCalendarDataCollector>();
    ElementInfo::elementsConfiguration()->setValue(QVariantList{QVariantMap{{ElementInfo::elementIdKey, QStringLiteral("Calendar")}}},
        ElementInfo::defaultElementsKey);
    sources::SourceSettings::defaults().setValue(sources::SourceSettings::calendarFoldersKey, QStringList{calendarFolder()});
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
