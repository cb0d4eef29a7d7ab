// Speed of the diary store on the shared ten-year diary (about 600,000 items), each figure
// beside its floor: the same rows read or written with SQLite alone.
#include "BenchDiaryCopy.h"
#include "BenchEnvironment.h"
#include "SharedBenchDiary.h"
#include "SqliteFloor.h"

#include "Core/model/Day.h"
#include "Core/model/MailElement.h"
#include "Core/model/MailElementItem.h"
#include "Core/store/ContextAdditions.h"

#include <QFile>
#include <QGuiApplication>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>

namespace {

const QDateTime firstDay = benchdiary::SharedBenchDiary::firstDay();
const int daysOfTenYears = benchdiary::SharedBenchDiary::dayCount();

qint64 milliseconds(const QDateTime& date)
{
    return date.toMSecsSinceEpoch();
}

struct Store {
    BenchEnvironment* environment = nullptr;
    std::unique_ptr<benchdiary::BenchDiaryCopy> diary;
    std::unique_ptr<benchdiary::SqliteFloor> floor;
};

Store& sharedStore()
{
    static Store store;
    return store;
}

store::Context& context()
{
    return sharedStore().diary->context();
}

benchdiary::SqliteFloor& floor()
{
    return *sharedStore().floor;
}

store::Predicate dayPredicate(int day)
{
    return store::Predicate::withFormat(QStringLiteral("date == %@"), firstDay.addDays(day));
}

int randomDay()
{
    return int(QRandomGenerator::global()->bounded(daysOfTenYears));
}

void BM_SaveThousandInsertedObjects(benchmark::State& state)
{
    Day* day = ContextAdditions::fetchObjectOf<Day>(context(), dayPredicate(100));
    MailElement* mails = ContextAdditions::fetchObjectOf<MailElement>(context(), store::Predicate::withFormat(QStringLiteral("day == %@"), day));
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < 1000; ++i) {
            MailElementItem* mail = MailElementItem::insert(&context());
            mail->setInternalID(QStringLiteral("<bench.%1.%2>").arg(round).arg(i));
            mail->setSubject(QStringLiteral("Benchmark"));
            mail->setElement(mails);
        }
        ++round;
        state.ResumeTiming();
        if (!context().save())
            state.SkipWithError("save failed");
    }
    state.SetItemsProcessed(state.iterations() * 1000);
    context().reset();
}

// The same thousand rows into a table of the same shape, in one synced transaction.
void BM_SaveThousandInsertedObjects_Floor(benchmark::State& state)
{
    const QString path = sharedStore().environment->homePath() + QStringLiteral("/floor-inserts.sqlite");
    benchdiary::SqliteFloor scratch(path, true);
    scratch.execute("PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;"
                    "CREATE TABLE IF NOT EXISTS ZMAILELEMENTITEM (Z_PK INTEGER PRIMARY KEY, Z_ENT INTEGER, ZINTERNALID TEXT, ZFROM TEXT, ZTO TEXT,"
                    " ZSUBJECT TEXT, ZDATE INTEGER, ZDELETEDBYUSER INTEGER, ZIMPORTSTATE INTEGER, ZFILE INTEGER, ZELEMENT INTEGER)");
    int round = 0;
    for (auto _ : state) {
        scratch.execute("BEGIN");
        const QByteArray statement = QStringLiteral("INSERT INTO ZMAILELEMENTITEM (Z_ENT, ZINTERNALID, ZSUBJECT, ZDELETEDBYUSER, ZIMPORTSTATE, ZELEMENT)"
                                                    " VALUES (20, '<bench.%1.' || ?1 || '>', 'Benchmark', 0, 0, 1)")
                                         .arg(round++)
                                         .toUtf8();
        scratch.runRepeatedly(statement.constData(), 1000);
        scratch.execute("COMMIT");
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}

// The same thousand rows into the same table of a copy of the diary's store file, with its
// indexes and the rows it holds, and the key counter moved on, in one synced transaction: what
// SQLite itself must do for this save.
void BM_SaveThousandInsertedObjects_FloorSameTable(benchmark::State& state)
{
    const QString path = sharedStore().environment->homePath() + QStringLiteral("/floor-store.data");
    QFile::remove(path);
    if (!QFile::copy(sharedStore().diary->storeFile(), path)) {
        state.SkipWithError("cannot copy the store file");
        return;
    }
    benchdiary::SqliteFloor copy(path, true);
    copy.execute("PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;");
    sqlite3_stmt* read = nullptr;
    sqlite3_prepare_v2(copy.connection(), "SELECT Z_ENT, Z_MAX, (SELECT ZELEMENT FROM ZMAILELEMENTITEM LIMIT 1) FROM Z_PRIMARYKEY WHERE Z_NAME = 'MailElementItem'", -1,
                       &read, nullptr);
    if (sqlite3_step(read) != SQLITE_ROW) {
        sqlite3_finalize(read);
        state.SkipWithError("no mail table");
        return;
    }
    const qint64 entity = sqlite3_column_int64(read, 0);
    qint64 nextKey = sqlite3_column_int64(read, 1) + 1;
    const qint64 element = sqlite3_column_int64(read, 2);
    sqlite3_finalize(read);
    int round = 0;
    for (auto _ : state) {
        copy.execute("BEGIN IMMEDIATE");
        const QByteArray counter = QStringLiteral("UPDATE Z_PRIMARYKEY SET Z_MAX = Z_MAX + 1000 WHERE Z_ENT = %1").arg(entity).toUtf8();
        copy.execute(counter.constData());
        const QByteArray statement = QStringLiteral("INSERT INTO ZMAILELEMENTITEM (Z_PK, Z_ENT, ZINTERNALID, ZFROM, ZTO, ZSUBJECT, ZDATE, ZDELETEDBYUSER, ZIMPORTSTATE,"
                                                    " ZFILE, ZELEMENT) VALUES (%1 + ?1, %2, '<bench.%3.' || ?1 || '>', '', '', 'Benchmark', NULL, 0, 0, NULL, %4)")
                                         .arg(nextKey)
                                         .arg(entity)
                                         .arg(round++)
                                         .arg(element)
                                         .toUtf8();
        copy.runRepeatedly(statement.constData(), 1000);
        copy.execute("COMMIT");
        nextKey += 1000;
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}

void BM_FetchOneDaysElements(benchmark::State& state)
{
    const store::Entity* elementEntity = context().model().entity(QStringLiteral("Element"));
    for (auto _ : state) {
        state.PauseTiming();
        context().reset();
        const int dayIndex = randomDay();
        Day* day = ContextAdditions::fetchObjectOf<Day>(context(), dayPredicate(dayIndex));
        const qint64 expected = floor().readRows("SELECT * FROM ZELEMENT WHERE ZDAY = (SELECT Z_PK FROM ZDAY WHERE ZDATE = ?)",
            {milliseconds(firstDay.addDays(dayIndex))});
        state.ResumeTiming();
        store::FetchRequest request;
        request.entity = elementEntity;
        request.predicate = store::Predicate::withFormat(QStringLiteral("day == %@"), day);
        const auto elements = context().execute(request);
        if (!elements || elements->size() != expected)
            state.SkipWithError("wrong elements");
        benchmark::DoNotOptimize(elements);
    }
}

void BM_FetchOneDaysElements_Floor(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        const qint64 day = milliseconds(firstDay.addDays(randomDay()));
        state.ResumeTiming();
        benchmark::DoNotOptimize(floor().readDayRows(day));
    }
}

void BM_FetchDaysOfAYear(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        context().reset();
        state.ResumeTiming();
        const auto days = ContextAdditions::fetchObjectsOf<Day>(
            context(), store::Predicate::withFormat(QStringLiteral("date >= %@ AND date < %@"), firstDay.addDays(1000), firstDay.addDays(1365)));
        if (days.size() != 365)
            state.SkipWithError("wrong days");
    }
}

void BM_FetchDaysOfAYear_Floor(benchmark::State& state)
{
    for (auto _ : state) {
        if (floor().readRows("SELECT * FROM ZDAY WHERE ZDATE >= ? AND ZDATE < ?",
                {milliseconds(firstDay.addDays(1000)), milliseconds(firstDay.addDays(1365))})
            != 365)
            state.SkipWithError("wrong days");
    }
}

const char* const mailsOfAYear = "SELECT m.* FROM ZMAILELEMENTITEM m JOIN ZELEMENT e ON m.ZELEMENT = e.Z_PK JOIN ZDAY d ON e.ZDAY = d.Z_PK"
                                 " WHERE d.ZDATE >= ? AND d.ZDATE < ?";

void BM_FetchMailsOfAYearThroughTheirDays(benchmark::State& state)
{
    const qint64 expected = floor().readRows(mailsOfAYear, {milliseconds(firstDay.addDays(2000)), milliseconds(firstDay.addDays(2365))});
    for (auto _ : state) {
        state.PauseTiming();
        context().reset();
        state.ResumeTiming();
        const auto mails = ContextAdditions::fetchObjectsOf<MailElementItem>(
            context(), store::Predicate::withFormat(QStringLiteral("element.day.date >= %@ AND element.day.date < %@"), firstDay.addDays(2000),
                           firstDay.addDays(2365)));
        if (mails.size() != expected)
            state.SkipWithError("wrong mails");
    }
    state.counters["mails"] = double(expected);
}

void BM_FetchMailsOfAYearThroughTheirDays_Floor(benchmark::State& state)
{
    qint64 mails = 0;
    for (auto _ : state)
        mails = floor().readRows(mailsOfAYear, {milliseconds(firstDay.addDays(2000)), milliseconds(firstDay.addDays(2365))});
    state.counters["mails"] = double(mails);
}

void BM_OpenStore(benchmark::State& state)
{
    const QString directory = sharedStore().diary->directory();
    for (auto _ : state) {
        CoreDatabase database(DatabaseModelInfo::diary(), directory);
        if (!database.open())
            state.SkipWithError("open failed");
        state.PauseTiming();
        database.close();
        state.ResumeTiming();
    }
}

// Opening the file and reading what a store checks first: its metadata and its keys.
void BM_OpenStore_Floor(benchmark::State& state)
{
    const QString file = sharedStore().diary->storeFile();
    for (auto _ : state) {
        benchdiary::SqliteFloor opened(file);
        benchmark::DoNotOptimize(opened.readRows("SELECT * FROM Z_METADATA"));
        benchmark::DoNotOptimize(opened.readRows("SELECT * FROM Z_PRIMARYKEY"));
    }
}

} // namespace

BENCHMARK(BM_SaveThousandInsertedObjects)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveThousandInsertedObjects_Floor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveThousandInsertedObjects_FloorSameTable)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FetchOneDaysElements)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FetchOneDaysElements_Floor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FetchDaysOfAYear)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FetchDaysOfAYear_Floor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FetchMailsOfAYearThroughTheirDays)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FetchMailsOfAYearThroughTheirDays_Floor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenStore)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenStore_Floor)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    BenchEnvironment environment;
    // Text entries are rich text, which needs the fonts of a GUI application.
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    Store& store = sharedStore();
    store.environment = &environment;
    store.diary = std::make_unique<benchdiary::BenchDiaryCopy>(environment.homePath() + QStringLiteral("/Database.noindex"));
    store.floor = std::make_unique<benchdiary::SqliteFloor>(store.diary->storeFile());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    store.floor.reset();
    store.diary.reset();
    return 0;
}
