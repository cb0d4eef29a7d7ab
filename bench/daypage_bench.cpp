// The day page on the ten-year diary: switching days from the selection to the laid-out page,
// beside the fetch of the same day's objects through the store and with SQLite alone; and the
// first page of a program that loads the diary, beside opening the store file with SQLite.
#include "BenchEnvironment.h"
#include "BenchSamples.h"
#include "ProcessMemory.h"
#include "SharedBenchDiary.h"
#include "SqliteFloor.h"

#include "Core/dates/DateAdditions.h"
#include "Core/elementsettings/WebsiteConfigurationNode.h"
#include "Core/model/Day.h"
#include "Core/model/Diary.h"
#include "Core/model/Element.h"
#include "Core/model/MailElement.h"
#include "Core/model/MailElementItem.h"
#include "Core/model/WebsitesDomain.h"
#include "Core/model/WebsitesElement.h"
#include "Core/model/WebsitesElementItem.h"
#include "Core/registry/ElementInfo.h"
#include "Core/store/ContextAdditions.h"
#include "Core/store/CoreDatabase.h"
#include "MacOS/daypage/elements/ElementViewController.h"
#include "MacOS/collectors/images/PhotoImportHelper.h"
#include "Core/model/File.h"
#include "Core/model/PhotoElement.h"
#include "platform/foundation/Range.h"
#include "platform/kestromac/KSImageBrowser.h"
#include "MacOS/daypage/page/DayViewController.h"
#include "MacOS/daypage/page/ElementViewClasses.h"
#include "MacOS/shell/database/DiaryDatabaseController.h"
#include "MacOS/shell/mainwindow/MainWindowController.h"
#include "MacOS/shell/views/ContainerView.h"
#include "platform/appkit/Window.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/objectstore/Context.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;

struct Shared {
    BenchEnvironment* environment = nullptr;
    std::unique_ptr<DiaryDatabaseController> database;
    std::unique_ptr<benchdiary::SqliteFloor> floor;
    // The three days switched between: full of items, empty (not in the diary), a year away.
    QList<QDateTime> days;
    // A day of 500 mails and 2,000 visited pages, added to the diary for the bench.
    QDateTime busyDay;
    // A day of 200 photos, added to the diary for the bench.
    QDateTime photoDay;
    QString storeDirectory;
};

Shared& shared()
{
    static Shared instance;
    return instance;
}

// The day with the most visited pages, a date outside the diary and the first day a year later.
QList<QDateTime> chooseDays(benchdiary::SqliteFloor& floor)
{
    sqlite3_stmt* statement = nullptr;
    const char* sql = "SELECT d.ZDATE FROM ZWEBSITESELEMENTITEM i JOIN ZELEMENT e ON i.ZELEMENT = e.Z_PK JOIN ZDAY d ON e.ZDAY = d.Z_PK "
                      "GROUP BY d.Z_PK ORDER BY count(*) DESC, d.ZDATE LIMIT 1";
    sqlite3_prepare_v2(floor.connection(), sql, -1, &statement, nullptr);
    qint64 milliseconds = 0;
    if (sqlite3_step(statement) == SQLITE_ROW)
        milliseconds = sqlite3_column_int64(statement, 0);
    sqlite3_finalize(statement);
    const QDateTime full = QDateTime::fromMSecsSinceEpoch(milliseconds, Qt::UTC);
    return {full, QDateTime(QDate(2035, 6, 1), QTime(0, 0), Qt::UTC), full.addYears(1)};
}

// Reports the median and the 95th percentile of the samples, in milliseconds, under the
// counters' names with the prefix.
void reportSamples(benchmark::State& state, const QList<double>& samples, const std::string& prefix = {})
{
    if (samples.isEmpty())
        return;
    state.counters[prefix + "median_ms"] = benchdiary::percentile(samples, 0.5);
    state.counters[prefix + "p95_ms"] = benchdiary::percentile(samples, 0.95);
}

// Gives the iteration the time since its start and keeps that as a sample.
void recordIteration(benchmark::State& state, QList<double>& samples, Clock::time_point start)
{
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(seconds);
    samples.append(seconds * 1000);
}

// Times one visit per iteration, to the days in turn, and reports the samples: all of them,
// and those of the visits to the first day apart ("first_"), the day the others lead back to.
void timeVisits(benchmark::State& state, const QList<QDateTime>& days, const std::function<void(const QDateTime& day)>& visit)
{
    QList<double> samples;
    QList<double> firstDaySamples;
    qsizetype next = 0;
    for (auto _ : state) {
        const qsizetype index = next++ % days.size();
        const Clock::time_point start = Clock::now();
        visit(days.at(index));
        recordIteration(state, samples, start);
        if (index == 0)
            firstDaySamples.append(samples.last());
    }
    reportSamples(state, samples);
    if (days.size() > 1)
        reportSamples(state, firstDaySamples, "first_");
}

ManagedObjectViewDescriptor::Pointer pageDescriptor(const QDateTime& date)
{
    auto descriptor = ManagedObjectViewDescriptor::make({{DayViewController::dateKey, date}}, QStringLiteral("DayViewController"),
                                                        shared().database->diary()->objectID().uriRepresentation());
    descriptor->setDatabase(shared().database.get());
    return descriptor;
}

// The main window's content container, switching days as the window does.
class PageContainer {
public:
    PageContainer() { m_view.resize(900, 700); }
    ~PageContainer()
    {
        m_view.setDescriptor(nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    PageContainer(const PageContainer&) = delete;
    PageContainer& operator=(const PageContainer&) = delete;

    ContainerView& view() { return m_view; }

    // A new page for the day, laid out, and what the next turn of the event loop does before it
    // paints, which counts: the previous page goes, and the events the new one posted are handled.
    // Left waiting, those events would pile up as no program lets them, and every widget that
    // goes would look through them all.
    void showDay(const QDateTime& day)
    {
        m_view.setDescriptor(pageDescriptor(day));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::sendPostedEvents();
    }

private:
    ContainerView m_view;
};

// One switch as the main window makes it, to the selected day.
void BM_DaySwitch(benchmark::State& state)
{
    PageContainer pages;
    timeVisits(state, shared().days, [&pages](const QDateTime& day) { pages.showDay(day); });
}

// The same days' objects fetched through the store in a context of their own: the day, its
// elements and every item of them.
void BM_DayFetch_Store(benchmark::State& state)
{
    store::Context* main = shared().database->context();
    timeVisits(state, shared().days, [main](const QDateTime& date) {
        store::Context context(main->sharedCoordinator());
        qint64 objects = 0;
        const QList<store::ManagedObject*> days
            = ContextAdditions::fetchObjects(context, Day::staticEntityClass(), store::Predicate::withFormat(QStringLiteral("date=%@"), date));
        for (store::ManagedObject* object : days) {
            for (Element* element : static_cast<Day*>(object)->elements()) {
                ++objects;
                for (const store::Relationship* relationship : element->entity().relationships()) {
                    if (relationship->toMany && relationship->name != QLatin1String("searches"))
                        objects += element->toMany(relationship->name).size();
                }
            }
        }
        benchmark::DoNotOptimize(objects);
    });
}

// The same rows read with SQLite alone.
void BM_DayFetch_Floor(benchmark::State& state)
{
    benchdiary::SqliteFloor& floor = *shared().floor;
    timeVisits(state, shared().days, [&floor](const QDateTime& day) {
        benchmark::DoNotOptimize(floor.readDayRowsWithItems(day.toMSecsSinceEpoch()));
    });
}

// The websites setting that lists the pages by host (the default) or one by one.
void listPagesByHost(bool byHost)
{
    ElementInfo* info = ElementInfo::elementInfoForElementClass(&WebsitesElement::staticEntityClass());
    if (auto* websites = info ? qobject_cast<WebsiteConfigurationNode*>(info->configuration()) : nullptr)
        websites->setOnlyShowHostNames(byHost);
}

// The busy and the photo day are added to the diary when a benchmark first needs them, so that
// a run of the other benchmarks (under a profiler, say) does without.
bool addBusyDay(const QDateTime& date);
bool addPhotoDay(const QDateTime& date);

// The day in the slot, added by `add` on the date first when the slot is empty.
bool ensureDay(benchmark::State& state, QDateTime& slot, const QDateTime& date, bool (*add)(const QDateTime&), const char* failure)
{
    if (slot.isValid())
        return true;
    if (!add(date)) {
        state.SkipWithError(failure);
        return false;
    }
    slot = date;
    return true;
}

bool ensureBusyDay(benchmark::State& state)
{
    return ensureDay(state, shared().busyDay, QDateTime(QDate(2036, 3, 2), QTime(0, 0), Qt::UTC), &addBusyDay, "the busy day could not be saved");
}

bool ensurePhotoDay(benchmark::State& state)
{
    return ensureDay(state, shared().photoDay, QDateTime(QDate(2036, 3, 3), QTime(0, 0), Qt::UTC), &addPhotoDay, "the photo day could not be saved");
}

// Switching between the busy day and a day without items, as the main window switches; with
// the argument 1 the websites box lists its 2,000 pages one by one instead of its 300 hosts.
void BM_BusyDaySwitch(benchmark::State& state)
{
    if (!ensureBusyDay(state))
        return;
    listPagesByHost(state.range(0) == 0);
    {
        PageContainer pages;
        timeVisits(state, {shared().busyDay, shared().days.at(1)}, [&pages](const QDateTime& day) { pages.showDay(day); });
    }
    listPagesByHost(true);
}

// The busy day's mails and pages with their hosts, read with SQLite alone.
void BM_BusyDayFetch_Floor(benchmark::State& state)
{
    if (!ensureBusyDay(state))
        return;
    benchdiary::SqliteFloor& floor = *shared().floor;
    timeVisits(state, {shared().busyDay, shared().days.at(1)}, [&floor](const QDateTime& day) {
        const qint64 date = day.toMSecsSinceEpoch();
        qint64 rows = floor.readDayRows(date);
        rows += floor.readRows("SELECT * FROM ZMAILELEMENTITEM WHERE ZELEMENT IN (SELECT Z_PK FROM ZELEMENT WHERE ZDAY = (SELECT Z_PK FROM ZDAY WHERE ZDATE = ?))",
                               {date});
        rows += floor.readRows("SELECT i.*, d.ZNAME FROM ZWEBSITESELEMENTITEM i LEFT JOIN ZWEBSITESDOMAIN d ON i.ZDOMAIN = d.Z_PK WHERE i.ZELEMENT IN "
                               "(SELECT Z_PK FROM ZELEMENT WHERE ZDAY = (SELECT Z_PK FROM ZDAY WHERE ZDATE = ?))",
                               {date});
        benchmark::DoNotOptimize(rows);
    });
}

// Switching between the day of 200 photos and a day without items. The page is laid out with
// the photos' titles; their thumbnails are read on worker threads and arrive later, which the
// counter "thumbnails_ms" reports (from the switch until every shown thumbnail is there).
void BM_PhotoDaySwitch(benchmark::State& state)
{
    if (!ensurePhotoDay(state))
        return;
    PageContainer pages;
    ContainerView& container = pages.view();
    container.show();
    QList<double> samples;
    double thumbnails = 0;
    int photoSwitches = 0;
    std::atomic<int> read{0};
    KSImageBrowser::setImageReadObserver([&read](const QString&) { ++read; });
    const QList<QDateTime> days{shared().photoDay, shared().days.at(1)};
    qsizetype next = 0;
    for (auto _ : state) {
        const bool photos = next % days.size() == 0;
        const Clock::time_point start = Clock::now();
        pages.showDay(days.at(next++ % days.size()));
        recordIteration(state, samples, start);
        state.PauseTiming();
        if (photos) {
            // The photos scrolled into view and drawn once, so that the browser asks for the
            // thumbnails it shows.
            const QList<KSImageBrowser*> browsers = container.findChildren<KSImageBrowser*>();
            if (!browsers.isEmpty())
                ElementViewController::scrollToLocation(QPoint(0, 0), browsers.first());
            // The grid lays its cells out at the next turn of the event loop, then draws them.
            QCoreApplication::processEvents();
            container.repaint();
            while (std::any_of(browsers.cbegin(), browsers.cend(), [](const KSImageBrowser* browser) { return browser->hasPendingImages(); }))
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
            thumbnails += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            ++photoSwitches;
            // The next visit reads the pictures again.
            KSImageBrowser::clearImageCache();
        }
        state.ResumeTiming();
    }
    reportSamples(state, samples);
    KSImageBrowser::setImageReadObserver({});
    if (photoSwitches > 0) {
        state.counters["thumbnails_ms"] = thumbnails / photoSwitches;
        state.counters["thumbnails_read"] = double(read.load()) / photoSwitches;
    }
}

// The floor of that switch: the photo day's rows with their file rows, read with SQLite
// alone, and the 200 thumbnail files read from disk.
void BM_PhotoDayFetch_Floor(benchmark::State& state)
{
    if (!ensurePhotoDay(state))
        return;
    benchdiary::SqliteFloor& floor = *shared().floor;
    QStringList thumbnails;
    if (Day* day = shared().database->diary()->dayWithDate(shared().photoDay, false)) {
        if (auto* photos = dynamic_cast<PhotoElement*>(day->elementOfClass(PhotoElement::staticEntityClass(), Day::Creation::OnlyIfExists))) {
            for (store::ManagedObject* item : photos->itemObjects()) {
                if (auto* file = dynamic_cast<File*>(item->toOne(QStringLiteral("thumbnailFile"))))
                    thumbnails.append(file->fullPath());
            }
        }
    }
    timeVisits(state, {shared().photoDay, shared().days.at(1)}, [&floor, &thumbnails](const QDateTime& day) {
        const qint64 date = day.toMSecsSinceEpoch();
        qint64 rows = floor.readDayRows(date);
        rows += floor.readRows("SELECT i.*, f.*, t.* FROM ZPHOTOELEMENTITEM i LEFT JOIN ZFILE f ON i.ZFILE = f.Z_PK LEFT JOIN ZFILE t ON i.ZTHUMBNAILFILE = t.Z_PK "
                               "WHERE i.ZELEMENT IN (SELECT Z_PK FROM ZELEMENT WHERE ZDAY = (SELECT Z_PK FROM ZDAY WHERE ZDATE = ?))",
                               {date});
        qint64 bytes = 0;
        if (day == shared().photoDay) {
            for (const QString& path : std::as_const(thumbnails)) {
                QFile file(path);
                if (file.open(QIODevice::ReadOnly))
                    bytes += file.readAll().size();
            }
        }
        benchmark::DoNotOptimize(rows);
        benchmark::DoNotOptimize(bytes);
    });
}

// Adds the photo day: 200 photos of 1600 by 1200 pixels.
bool addPhotoDay(const QDateTime& date)
{
    DiaryDatabaseController& database = *shared().database;
    Day* day = database.diary()->dayWithDate(date);
    auto* photos = dynamic_cast<PhotoElement*>(day->elementOfClass(PhotoElement::staticEntityClass()));
    QImage picture(1600, 1200, QImage::Format_RGB32);
    for (int i = 0; i < 200; ++i) {
        picture.fill(QColor::fromHsv((i * 7) % 360, 160, 220));
        if (!PhotoImportHelper::importImage(picture, photos, foundation::NotFound, QStringLiteral("Photo %1.jpg").arg(i)))
            return false;
    }
    return database.context()->save();
}

// Adds the busy day: 500 mails and 2,000 pages of 300 hosts.
bool addBusyDay(const QDateTime& date)
{
    DiaryDatabaseController& database = *shared().database;
    store::Context& context = *database.context();
    Day* day = database.diary()->dayWithDate(date);
    MailElement* mails = day->mailElement();
    for (int i = 0; i < 500; ++i) {
        MailElementItem* mail = MailElementItem::insertWithInternalID(&context, QStringLiteral("<busy-%1@bench.example>").arg(i));
        mail->setSubject(QStringLiteral("Busy letter %1").arg(i));
        mail->setFrom(QStringLiteral("Sender %1 <sender%1@bench.example>").arg(i % 40));
        mail->setDate(date.addSecs(i * 150));
        mail->setElement(mails);
    }
    QList<WebsitesDomain*> domains;
    for (int i = 0; i < 300; ++i) {
        WebsitesDomain* domain = WebsitesDomain::insert(&context);
        domain->setName(QStringLiteral("host%1.bench.example").arg(i));
        domain->setDiary(database.diary());
        domains.append(domain);
    }
    WebsitesElement* pages = day->websitesElement();
    for (int i = 0; i < 2000; ++i) {
        WebsitesElementItem* page = WebsitesElementItem::insert(&context);
        WebsitesDomain* domain = domains.at((i * 7) % domains.size());
        page->setUrl(QStringLiteral("https://%1/page/%2").arg(domain->name()).arg(i));
        page->setTitle(QStringLiteral("Page %1").arg(i));
        page->setLastUsedDate(date.addSecs(i * 40));
        page->setDomain(domain);
        page->setElement(pages);
    }
    return context.save();
}

// Launch to the first page, in process: the store loaded with its services, the main window
// made and shown on today's page of the diary, painted once.
void BM_LaunchToFirstPage(benchmark::State& state)
{
    // One program holds the diary at a time: the switching benchmarks' copy lets go.
    if (shared().database) {
        shared().database->unloadDatabase();
        shared().database.reset();
    }
    double loading = 0;
    double window = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        auto database = std::make_unique<DiaryDatabaseController>();
        if (!database->loadDatabase()) {
            state.SkipWithError("the diary could not be loaded");
            return;
        }
        const Clock::time_point loaded = Clock::now();
        auto controller = std::make_unique<MainWindowController>(database.get());
        controller->showWindow();
        controller->window()->repaint();
        const Clock::time_point end = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        // Where the time goes: loading the store with its services, then the window and its page.
        loading += std::chrono::duration<double, std::milli>(loaded - start).count();
        window += std::chrono::duration<double, std::milli>(end - loaded).count();
        state.counters["resident_MB"] = double(benchdiary::ProcessMemory::residentKilobytes()) / 1024.0;
        state.PauseTiming();
        controller->dispose();
        controller.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        database->unloadDatabase();
        database.reset();
        state.ResumeTiming();
    }
    state.counters["load_ms"] = loading / double(state.iterations());
    state.counters["window_ms"] = window / double(state.iterations());
}

// What the launch cannot beat: opening the store file and reading today's day with SQLite.
void BM_LaunchToFirstPage_Floor(benchmark::State& state)
{
    const QString file = CoreDatabase::storeURLForDirectoryPath(shared().storeDirectory);
    for (auto _ : state) {
        benchdiary::SqliteFloor opened(file);
        const qint64 today = DateAdditions::currentDiaryDateWithZeroTime().toMSecsSinceEpoch();
        benchmark::DoNotOptimize(opened.readDayRows(today));
    }
}

} // namespace

// The switches of a run: 300, or as many as LORVENDALE_BENCH_SWITCHES says (a few under a
// profiler that counts instructions).
benchmark::IterationCount switches()
{
    bool given = false;
    const int count = qEnvironmentVariableIntValue("LORVENDALE_BENCH_SWITCHES", &given);
    return given && count > 0 ? count : 300;
}

BENCHMARK(BM_DaySwitch)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(switches());
BENCHMARK(BM_DayFetch_Store)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(switches());
BENCHMARK(BM_DayFetch_Floor)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(switches());
BENCHMARK(BM_BusyDaySwitch)->ArgName("pages_one_by_one")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(BM_BusyDayFetch_Floor)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(BM_PhotoDaySwitch)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(BM_PhotoDayFetch_Floor)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(BM_LaunchToFirstPage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_LaunchToFirstPage_Floor)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    BenchEnvironment environment;
    QApplication application(argc, argv);
    // The page with the element views of the main program.
    foundation::ClassRegistry& classes = foundation::ClassRegistry::shared();
    classes.registerClass<DayViewController>();
    registerElementViewClasses(classes);
    benchmark::Initialize(&argc, argv);
    // The page layout the program gives a new user, so that a day without data shows a box of
    // every kind, as it does in the program.
    if (!ElementInfo::defaultElementsConfigured())
        ElementInfo::resetDefaultElements();

    // The diary lies where the program looks for it.
    Shared& bench = shared();
    bench.environment = &environment;
    const QString support = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Lorvendale");
    QDir().mkpath(support);
    bench.storeDirectory = benchdiary::SharedBenchDiary::copyOfTenYearDiary(support + QStringLiteral("/Database.noindex"));
    bench.floor = std::make_unique<benchdiary::SqliteFloor>(CoreDatabase::storeURLForDirectoryPath(bench.storeDirectory));
    bench.days = chooseDays(*bench.floor);
    bench.database = std::make_unique<DiaryDatabaseController>();
    if (!bench.database->loadDatabase()) {
        fprintf(stderr, "the diary could not be loaded\n");
        return 1;
    }
    fprintf(stderr, "days switched between: %s (full), %s (empty), %s (a year away)\n", qPrintable(bench.days.at(0).date().toString(Qt::ISODate)),
            qPrintable(bench.days.at(1).date().toString(Qt::ISODate)), qPrintable(bench.days.at(2).date().toString(Qt::ISODate)));

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (bench.database)
        bench.database->unloadDatabase();
    bench.database.reset();
    bench.floor.reset();
    return 0;
}
