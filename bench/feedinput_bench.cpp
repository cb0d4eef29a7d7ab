// The news collector storing a feed of 40,000 entries (about 5.4 MB) into a copy of the
// ten-year diary, from a server on this machine, while the day page shows today's news list:
// the time until every article is stored and the longest turn of the main thread meanwhile,
// beside the same rows written with SQLite alone, ten per transaction as the collector writes
// them, and all in one transaction.
#include "BenchEnvironment.h"
#include "MainThreadTurns.h"
#include "ProcessMemory.h"
#include "SharedBenchDiary.h"
#include "SqliteFloor.h"

#include "feeds/LocalHttpServer.h"

#include "Core/dates/DateAdditions.h"
#include "Core/elementsettings/NewsElementConfigurationNode.h"
#include "Core/model/Day.h"
#include "Core/model/Diary.h"
#include "Core/model/NewsElement.h"
#include "Core/model/NewsElementItem.h"
#include "Core/registry/ElementInfo.h"
#include "Core/store/ContextAdditions.h"
#include "Core/store/CoreDatabase.h"
#include "MacOS/collectors/framework/DaemonDataCollectorManager.h"
#include "MacOS/collectors/news/DaemonNewsDataCollector.h"
#include "MacOS/daypage/page/DayViewController.h"
#include "MacOS/daypage/page/ElementViewClasses.h"
#include "MacOS/shell/database/DiaryDatabaseController.h"
#include "MacOS/shell/views/ContainerView.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/objectstore/Context.h"
#include "platform/sources/FeedClient.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QStandardPaths>
#include <QTimer>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <memory>

namespace {

constexpr int entryCount = 40000;
constexpr int rowsPerTransaction = 10;

struct Shared {
    BenchEnvironment* environment = nullptr;
    std::unique_ptr<DiaryDatabaseController> database;
    std::unique_ptr<LocalHttpServer> server;
    QString storeFile;
    QDateTime today;
    qint64 feedBytes = 0;
};

Shared& shared()
{
    static Shared instance;
    return instance;
}

QByteArray feedOf(int entries, const QDateTime& day)
{
    QByteArray document = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<rss version=\"2.0\"><channel><title>Busy news</title>\n";
    document.reserve(entries * 150);
    for (int entry = 0; entry < entries; ++entry) {
        const QByteArray number = QByteArray::number(entry);
        // Spread over the day, in the feed's zone.
        const QByteArray date = day.addSecs((entry * 2) % 86400).toString(Qt::RFC2822Date).toLatin1();
        document += "<item><guid>bench-" + number + "</guid><title>News " + number + "</title><link>https://example.org/" + number + "</link><pubDate>"
            + date + "</pubDate></item>\n";
    }
    return document + "</channel></rss>\n";
}

// The main window's content showing today's page.
class TodaysPage {
public:
    TodaysPage()
    {
        m_view.resize(900, 700);
        auto descriptor = ManagedObjectViewDescriptor::make({{DayViewController::dateKey, shared().today}}, QStringLiteral("DayViewController"),
                                                            shared().database->diary()->objectID().uriRepresentation());
        descriptor->setDatabase(shared().database.get());
        m_view.setDescriptor(descriptor);
        m_view.show();
        QCoreApplication::processEvents();
    }
    ~TodaysPage()
    {
        m_view.setDescriptor(nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

private:
    ContainerView m_view;
};

// Runs the event loop until the signal comes, at most for the time given.
template <class Sender, class Signal>
bool awaitSignal(Sender* sender, Signal signal, int timeoutMs)
{
    QEventLoop loop;
    bool came = false;
    QObject::connect(sender, signal, &loop, [&] {
        came = true;
        loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    return came;
}

qint64 storedArticles()
{
    return ContextAdditions::fetchObjectsOf<NewsElementItem>(*shared().database->context(),
                                                             store::Predicate::withFormat(QStringLiteral("internalId BEGINSWITH %@"), QStringLiteral("bench-")))
        .size();
}

void BM_FeedOf40000Entries(benchmark::State& state)
{
    Shared& bench = shared();
    for (auto _ : state) {
        TodaysPage page;
        auto manager = std::make_unique<DaemonDataCollectorManager>();
        if (!manager->initWithDiary(bench.database->diary())) {
            state.SkipWithError("no collector manager");
            return;
        }
        benchdiary::MainThreadTurns turns;
        benchdiary::ProcessMemory::resetPeak();
        const qint64 residentBefore = benchdiary::ProcessMemory::peakResidentKilobytes();
        QElapsedTimer elapsed;
        elapsed.start();
        turns.start();
        manager->start();
        DaemonNewsDataCollector* collector = nullptr;
        for (DaemonDataCollector* candidate : manager->collectors())
            collector = collector ? collector : qobject_cast<DaemonNewsDataCollector*>(candidate);
        if (!collector) {
            state.SkipWithError("no news collector");
            return;
        }
        const bool stored = awaitSignal(collector, &DaemonNewsDataCollector::feedStored, 20 * 60 * 1000);
        turns.stop();
        const double seconds = double(elapsed.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);
        state.counters["longest_turn_ms"] = turns.longestMs();
        state.counters["turns"] = double(turns.turns());
        for (const auto& [bucket, count] : turns.histogram())
            state.counters[bucket] = count;
        state.counters["peak_memory_growth_mb"] = double(benchdiary::ProcessMemory::peakResidentKilobytes() - residentBefore) / 1024.0;

        // The same feed again, as every half hour: nothing is new.
        turns.start();
        elapsed.restart();
        collector->feedClient()->refreshAll();
        awaitSignal(collector->feedClient(), &sources::FeedClient::feedDidEndRefresh, 60 * 1000);
        QCoreApplication::processEvents();
        turns.stop();
        state.counters["same_feed_again_ms"] = double(elapsed.nsecsElapsed()) / 1e6;
        state.counters["same_feed_again_longest_turn_ms"] = turns.longestMs();

        manager->stop();
        manager->dispose();
        manager.reset();
        const qint64 articles = storedArticles();
        state.counters["articles"] = double(articles);
        if (!stored || articles != entryCount)
            state.SkipWithError("not every article was stored");
    }
    state.counters["feed_mb"] = double(bench.feedBytes) / 1e6;
}

// The rows the collector writes for each article, written with SQLite alone into a copy of the
// store file: a look-up by the article's identifier and its element, and the new row, ten
// articles per synced transaction or all in one.
void writeFloorRows(benchmark::State& state, int perTransaction)
{
    for (auto _ : state) {
        state.PauseTiming();
        const QString copy = shared().environment->homePath() + QStringLiteral("/floor-%1.sqlite").arg(perTransaction);
        QFile::remove(copy);
        QFile::copy(shared().storeFile, copy);
        benchdiary::SqliteFloor floor(copy, true);
        floor.execute("PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;");
        sqlite3_stmt* find = nullptr;
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(floor.connection(), "SELECT Z_PK FROM ZNEWSELEMENTITEM WHERE ZINTERNALID = ? AND +ZELEMENT = ?", -1, &find, nullptr);
        sqlite3_prepare_v2(floor.connection(),
                           "INSERT INTO ZNEWSELEMENTITEM (Z_ENT, ZINTERNALID, ZTITLE, ZURL, ZDATE, ZUSERDELETED, ZIMPORTSTATE, ZELEMENT)"
                           " VALUES (28, ?, ?, ?, ?, 0, 0, 1)",
                           -1, &insert, nullptr);
        state.ResumeTiming();
        const qint64 day = shared().today.toMSecsSinceEpoch();
        // The longest transaction: what a turn that writes one cannot beat on this disk.
        QElapsedTimer transaction;
        qint64 longestNs = 0;
        for (int entry = 0; entry < entryCount; ++entry) {
            if (entry % perTransaction == 0) {
                transaction.start();
                floor.execute("BEGIN");
            }
            const QByteArray identifier = "bench-" + QByteArray::number(entry);
            const QByteArray title = "News " + QByteArray::number(entry);
            const QByteArray link = "https://example.org/" + QByteArray::number(entry);
            sqlite3_bind_text(find, 1, identifier.constData(), int(identifier.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int64(find, 2, 1);
            while (sqlite3_step(find) == SQLITE_ROW) {
            }
            sqlite3_reset(find);
            sqlite3_bind_text(insert, 1, identifier.constData(), int(identifier.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 2, title.constData(), int(title.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 3, link.constData(), int(link.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int64(insert, 4, day + qint64(entry) * 2000);
            if (sqlite3_step(insert) != SQLITE_DONE)
                state.SkipWithError("the floor's insert failed");
            sqlite3_reset(insert);
            if (entry % perTransaction == perTransaction - 1 || entry == entryCount - 1) {
                floor.execute("COMMIT");
                longestNs = std::max(longestNs, transaction.nsecsElapsed());
            }
        }
        state.counters["longest_transaction_ms"] = double(longestNs) / 1e6;
        state.PauseTiming();
        sqlite3_finalize(find);
        sqlite3_finalize(insert);
        state.ResumeTiming();
    }
    state.counters["rows"] = entryCount;
}

void BM_FeedOf40000Entries_Floor(benchmark::State& state)
{
    writeFloorRows(state, rowsPerTransaction);
}

void BM_FeedOf40000Entries_FloorOneTransaction(benchmark::State& state)
{
    writeFloorRows(state, entryCount);
}

BENCHMARK(BM_FeedOf40000Entries)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FeedOf40000Entries_Floor)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FeedOf40000Entries_FloorOneTransaction)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    BenchEnvironment environment;
    QApplication application(argc, argv);
    foundation::ClassRegistry& classes = foundation::ClassRegistry::shared();
    // The news collector alone: the other sources are not what is measured. Known before the
    // registry of kinds is first read.
    classes.registerClass<DaemonNewsDataCollector>();
    classes.registerClass<DayViewController>();
    registerElementViewClasses(classes);
    benchmark::Initialize(&argc, argv);

    // The page layout of a new installation.
    ElementInfo::resetDefaultElements();
    Shared& bench = shared();
    bench.environment = &environment;
    const QString support = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Lorvendale");
    QDir().mkpath(support);
    const QString storeDirectory = benchdiary::SharedBenchDiary::copyOfTenYearDiary(support + QStringLiteral("/Database.noindex"));
    bench.storeFile = CoreDatabase::storeURLForDirectoryPath(storeDirectory);
    bench.database = std::make_unique<DiaryDatabaseController>();
    if (!bench.database->loadDatabase()) {
        fprintf(stderr, "the diary could not be loaded\n");
        return 1;
    }
    // Today's page exists, as it does once the program ran today.
    bench.today = DateAdditions::currentDiaryDateWithZeroTime();
    Day* today = bench.database->diary()->dayWithDate(bench.today);
    today->newsElement();
    if (!ContextAdditions::save(*bench.database->context())) {
        fprintf(stderr, "today's page could not be saved\n");
        return 1;
    }

    bench.server = std::make_unique<LocalHttpServer>();
    const QByteArray feed = feedOf(entryCount, DateAdditions::systemDate(bench.today).addSecs(60));
    bench.feedBytes = feed.size();
    bench.server->put(QStringLiteral("/busy.rss"), feed, "application/rss+xml");
    const QString address = bench.server->url(QStringLiteral("/busy.rss")).toString();
    ElementInfo::elementInfoForElementId(QStringLiteral("News"))->configuration()->setValue(
        QVariantList{QVariantMap{{NewsElementConfigurationNode::urlKey, address}, {NewsElementConfigurationNode::actualUrlKey, address}}},
        NewsElementConfigurationNode::urlsKey);
    fprintf(stderr, "feed of %d entries, %.1f MB, at %s; today is %s\n", entryCount, double(feed.size()) / 1e6, qPrintable(address),
            qPrintable(bench.today.date().toString(Qt::ISODate)));

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    bench.server.reset();
    bench.database->unloadDatabase();
    bench.database.reset();
    return 0;
}
