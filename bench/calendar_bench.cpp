// The month calendars of the sidebar on the ten-year diary: the column of four calendars built
// and drawn for a month full of entries, one calendar's marks read from the store and one
// calendar drawn, each beside the same rows read with SQLite alone.
#include "BenchEnvironment.h"
#include "SharedBenchDiary.h"
#include "SqliteFloor.h"

#include "Core/dates/DateAdditions.h"
#include "Core/model/Diary.h"
#include "Core/store/CoreDatabase.h"
#include "MacOS/search/calendar/MonthCalendarController.h"
#include "MacOS/search/calendar/MonthCalendarView.h"
#include "MacOS/search/calendar/SelectionCalendarFlowViewController.h"
#include "MacOS/shell/database/DiaryDatabaseController.h"
#include "MacOS/shell/dispose/DisposeCenter.h"
#include "platform/objectstore/Context.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QStandardPaths>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>

namespace {

struct Shared {
    std::unique_ptr<DiaryDatabaseController> database;
    std::unique_ptr<benchdiary::SqliteFloor> floor;
    // Two months in the middle of the diary, every day of them written; switched between so
    // that no iteration finds the column as the last one left it.
    QList<QDateTime> months;
    qint64 textElementEntity = 0;
};

Shared& shared()
{
    static Shared instance;
    return instance;
}

constexpr int columnHeight = 480;
constexpr int columnWidth = 200;

QDateTime monthOfIteration(qsizetype iteration)
{
    return shared().months.at(iteration % shared().months.size());
}

// The rows a calendar reads for its month: the month's days and their text entries.
qint64 readMonthFloor(const QDateTime& month)
{
    const QDateTime first = DateAdditions::dateWithYear(DateAdditions::yearOfCommonEra(month), DateAdditions::monthOfYear(month), 1);
    const qint64 from = first.toMSecsSinceEpoch();
    const qint64 to = DateAdditions::dateByAddingYears(first, 0, 1, -1).toMSecsSinceEpoch();
    benchdiary::SqliteFloor& floor = *shared().floor;
    qint64 rows = floor.readRows("SELECT * FROM ZDAY WHERE ZDATE >= ? AND ZDATE <= ?", {from, to});
    rows += floor.readRows("SELECT * FROM ZELEMENT WHERE Z_ENT = ? AND ZDAY IN (SELECT Z_PK FROM ZDAY WHERE ZDATE >= ? AND ZDATE <= ?)",
                           {shared().textElementEntity, from, to});
    return rows;
}

// The sidebar's column brought to a month, as a day chosen elsewhere brings it: four calendars
// made, their marks read and the column drawn.
void BM_SidebarCalendars(benchmark::State& state)
{
    SelectionCalendarFlowViewController flow(shared().database->diary());
    flow.view()->resize(columnWidth, columnHeight);
    QImage image(columnWidth, columnHeight, QImage::Format_ARGB32_Premultiplied);
    qsizetype iteration = 0;
    for (auto _ : state) {
        const QDateTime month = monthOfIteration(iteration++);
        flow.setSelectedDay(DateAdditions::dateByAddingYears(month, 0, 0, 9));
        flow.bringSelectedMonthInView();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QPainter painter(&image);
        flow.view()->render(&painter);
    }
    state.counters["calendars"] = double(flow.monthCalendarControllers().size());
    DisposeCenter::sharedCenter().dispose(&flow);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The floor: the rows of the four months with SQLite alone.
void BM_SidebarCalendars_Floor(benchmark::State& state)
{
    qsizetype iteration = 0;
    qint64 rows = 0;
    for (auto _ : state) {
        const QDateTime month = monthOfIteration(iteration++);
        for (int i = 0; i < columnHeight / int(SelectionCalendarFlowViewController::calendarHeight) + 1; ++i)
            rows += readMonthFloor(DateAdditions::dateByAddingYears(month, 0, -i, 0));
    }
    state.counters["rows"] = benchmark::Counter(double(rows), benchmark::Counter::kAvgIterations);
}

// One calendar reading its month's marks from the store.
void BM_MonthMarks(benchmark::State& state)
{
    std::vector<std::unique_ptr<MonthCalendarController>> calendars;
    for (const QDateTime& month : std::as_const(shared().months)) {
        calendars.push_back(std::make_unique<MonthCalendarController>(shared().database->diary(), month));
        calendars.back()->view();
    }
    qsizetype iteration = 0;
    for (auto _ : state)
        calendars.at(size_t(iteration++) % calendars.size())->databaseDidChange();
    int textDays = 0;
    for (int day = 1; day <= 31; ++day)
        textDays += calendars.front()->marks().hasText(day);
    state.counters["days_with_text"] = textDays;
    for (auto& calendar : calendars)
        DisposeCenter::sharedCenter().dispose(calendar.get());
}

void BM_MonthMarks_Floor(benchmark::State& state)
{
    qsizetype iteration = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(readMonthFloor(monthOfIteration(iteration++)));
}

// One calendar of a full month drawn, its marks already read.
void BM_MonthDrawing(benchmark::State& state)
{
    MonthCalendarController calendar(shared().database->diary(), shared().months.first());
    calendar.view()->resize(columnWidth, int(SelectionCalendarFlowViewController::calendarHeight));
    calendar.setDay(DateAdditions::dateByAddingYears(shared().months.first(), 0, 0, 9));
    calendar.setDrawLeftRightArrows(true);
    QImage image(calendar.view()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&image);
        calendar.view()->render(&painter);
    }
    DisposeCenter::sharedCenter().dispose(&calendar);
}

} // namespace

BENCHMARK(BM_SidebarCalendars)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_SidebarCalendars_Floor)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_MonthMarks)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_MonthMarks_Floor)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_MonthDrawing)->Unit(benchmark::kMillisecond)->MinTime(1.0);

int main(int argc, char** argv)
{
    BenchEnvironment environment;
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);

    // The diary lies where the program looks for it.
    Shared& bench = shared();
    const QString support = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Lorvendale");
    QDir().mkpath(support);
    const QString storeDirectory = benchdiary::SharedBenchDiary::copyOfTenYearDiary(support + QStringLiteral("/Database.noindex"));
    bench.floor = std::make_unique<benchdiary::SqliteFloor>(CoreDatabase::storeURLForDirectoryPath(storeDirectory));
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(bench.floor->connection(), "SELECT Z_ENT FROM Z_PRIMARYKEY WHERE Z_NAME = 'TextElement'", -1, &statement, nullptr);
    if (sqlite3_step(statement) == SQLITE_ROW)
        bench.textElementEntity = sqlite3_column_int64(statement, 0);
    sqlite3_finalize(statement);
    bench.database = std::make_unique<DiaryDatabaseController>();
    if (!bench.database->loadDatabase()) {
        fprintf(stderr, "the diary could not be loaded\n");
        return 1;
    }
    // The generated diary runs from 2010 to 2019.
    bench.months = {DateAdditions::dateWithYear(2015, 6, 1), DateAdditions::dateWithYear(2016, 10, 1)};

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    bench.database->unloadDatabase();
    bench.database.reset();
    bench.floor.reset();
    return 0;
}
