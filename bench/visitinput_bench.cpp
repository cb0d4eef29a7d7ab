// The websites collector fed 100,000 new visits at once (an import, a sync) from a Firefox
// places database, into a copy of the ten-year diary loaded with the services of the store (the
// search engine indexes every new page), with the longest turn the main thread took meanwhile;
// beside the raw SQLite and FTS5 work the same result needs: the places file copied and read,
// each visit looked up among the pages of its address, the same rows written into the store
// and the same documents into a full-text index, in one transaction each.
#include "BenchEnvironment.h"
#include "DiaryRandom.h"
#include "MainThreadTurns.h"
#include "SharedBenchDiary.h"
#include "SqliteFloor.h"

#include "MacOS/collectors/framework/DaemonDataCollectorManager.h"
#include "MacOS/collectors/websites/FirefoxHistorySource.h"
#include "MacOS/collectors/websites/WebsitesCollector.h"
#include "MacOS/search/engine/SearchEngine.h"
#include "MacOS/shell/database/DiaryDatabaseController.h"

#include "Core/configuration/ElementConfigurationNode.h"
#include "Core/dates/DateAdditions.h"
#include "Core/registry/ElementInfo.h"
#include "Core/store/CoreDatabase.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/sources/FullTextTokenizer.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QStandardPaths>
#include <QUrl>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

constexpr int newVisits = 100000;
// From 1 June 2019 (in the diary's last year) on, over a month.
const QDateTime firstVisit(QDate(2019, 6, 1), QTime(8, 0), Qt::UTC);

struct Bench {
    QString home;
    QString places;
    std::unique_ptr<DiaryDatabaseController> database;
    qint64 pagesBefore = 0;
    qint64 domainsBefore = 0;
};

Bench& bench()
{
    static Bench shared;
    return shared;
}

void waitUntil(const std::function<bool()>& condition)
{
    while (!condition())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

void check(bool fine, const char* what)
{
    if (!fine) {
        std::fprintf(stderr, "%s\n", what);
        std::exit(1);
    }
}

void execute(sqlite3* db, const char* sql)
{
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", sql, message ? message : "");
        std::exit(1);
    }
}

// Firefox's two tables with its index on the visits' times, and 100,000 visits of 25,000 pages
// on 600 hosts (half of them hosts the diary knows), a sixth of them reloads within a minute.
void writePlaces(const QString& path, const QStringList& knownHosts)
{
    QDir().mkpath(QFileInfo(path).path());
    sqlite3* db = nullptr;
    check(sqlite3_open(QFile::encodeName(path).constData(), &db) == SQLITE_OK, "cannot write the places database");
    execute(db, "CREATE TABLE moz_places (id INTEGER PRIMARY KEY, url LONGVARCHAR, title LONGVARCHAR, rev_host LONGVARCHAR, visit_count INTEGER DEFAULT 0,"
                " hidden INTEGER DEFAULT 0 NOT NULL, last_visit_date INTEGER, guid TEXT);"
                "CREATE TABLE moz_historyvisits (id INTEGER PRIMARY KEY, from_visit INTEGER, place_id INTEGER, visit_date INTEGER, visit_type INTEGER, session INTEGER);"
                "CREATE INDEX moz_historyvisits_dateindex ON moz_historyvisits (visit_date);"
                "BEGIN");
    benchdiary::DiaryRandom random(1, 4113);
    constexpr int pages = 25000;
    sqlite3_stmt* place = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO moz_places (id, url, title) VALUES (?1, ?2, ?3)", -1, &place, nullptr);
    for (int page = 1; page <= pages; ++page) {
        const int hostNumber = random.between(0, 599);
        const QString host = hostNumber < 300 && hostNumber < knownHosts.size() ? knownHosts.at(hostNumber) : QStringLiteral("host%1.example.com").arg(hostNumber);
        const QByteArray url = QStringLiteral("https://%1/articles/%2").arg(host).arg(page).toUtf8();
        const QByteArray title = QStringLiteral("Article %1 on %2").arg(page).arg(host).toUtf8();
        sqlite3_bind_int(place, 1, page);
        sqlite3_bind_text(place, 2, url.constData(), int(url.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(place, 3, title.constData(), int(title.size()), SQLITE_TRANSIENT);
        sqlite3_step(place);
        sqlite3_reset(place);
    }
    sqlite3_finalize(place);
    sqlite3_stmt* visit = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO moz_historyvisits (from_visit, place_id, visit_date, visit_type, session) VALUES (0, ?1, ?2, 1, 0)", -1, &visit, nullptr);
    qint64 moment = firstVisit.toMSecsSinceEpoch() * 1000;
    int current = 1;
    for (int i = 0; i < newVisits; ++i) {
        const bool reload = random.chance(1.0 / 6.0);
        moment += reload ? qint64(random.between(2, 55)) * 1000000 : qint64(random.between(1, 50)) * 1000000 + random.between(0, 999999);
        if (!reload)
            current = random.between(1, pages);
        sqlite3_bind_int(visit, 1, current);
        sqlite3_bind_int64(visit, 2, moment);
        sqlite3_step(visit);
        sqlite3_reset(visit);
    }
    sqlite3_finalize(visit);
    execute(db, "COMMIT");
    sqlite3_close(db);
}

// The process's resident memory now and at its highest, in MB.
std::pair<double, double> residentMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    double now = 0;
    double highest = 0;
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("VmRSS:"))
                now = line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
            else if (line.startsWith("VmHWM:"))
                highest = line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
        }
    }
    return {now, highest};
}

qint64 countRows(const QString& storeFile, const char* sql)
{
    benchdiary::SqliteFloor floor(storeFile);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(floor.connection(), sql, -1, &statement, nullptr);
    const qint64 count = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int64(statement, 0) : -1;
    sqlite3_finalize(statement);
    return count;
}

void BM_StoreNewVisits(benchmark::State& state)
{
    Diary* diary = bench().database->diary();
    ElementConfigurationNode* node = ElementInfo::elementInfoForElementId(QStringLiteral("Websites"))->configuration();
    const QDateTime before = firstVisit.addDays(-1);
    node->setValue(before, FirefoxHistorySource::visitTimeStampKey);
    node->setValue(before, FirefoxHistorySource::placesTimeStampKey);
    benchdiary::MainThreadTurns turns;
    // The highest mark starts again here (Linux): what the loading and indexing took before
    // does not count.
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
    clear.close();
    const double residentBefore = residentMegabytes().first;
    for (auto _ : state) {
        DaemonDataCollectorManager manager;
        check(manager.initWithDiary(diary), "no collector manager");
        turns.start();
        manager.start();
        WebsitesCollector* collector = nullptr;
        for (DaemonDataCollector* candidate : manager.collectors())
            collector = collector ? collector : qobject_cast<WebsitesCollector*>(candidate);
        check(collector && !collector->firefoxSources().empty(), "the collector found no Firefox history");
        const FirefoxHistorySource& firefox = *collector->firefoxSources().front();
        waitUntil([&] { return !firefox.isReading() && firefox.lastVisit() > firstVisit; });
        turns.stop();
        manager.stop();
        manager.dispose();
    }
    const QString storeFile = CoreDatabase::storeURLForDirectoryPath(DiaryDatabaseController::databasePath());
    state.counters["visits"] = newVisits;
    state.counters["new pages"] = double(countRows(storeFile, "SELECT COUNT(*) FROM ZWEBSITESELEMENTITEM") - bench().pagesBefore);
    state.counters["new hosts"] = double(countRows(storeFile, "SELECT COUNT(*) FROM ZWEBSITESDOMAIN") - bench().domainsBefore);
    state.counters["indexed"] = double(countRows(storeFile, "SELECT COUNT(*) FROM ZWEBSITESELEMENTITEM WHERE ZSEARCHINDEXID IS NOT NULL") - bench().pagesBefore);
    state.counters["longest turn ms"] = turns.longestMs();
    state.counters["turns"] = double(turns.turns());
    state.counters["turns over 50 ms"] = double(turns.longTurns());
    for (const auto& [bucket, count] : turns.histogram())
        state.counters[bucket] = count;
    // What the work added to the memory of the loaded diary, at most.
    state.counters["added MB"] = residentMegabytes().second - residentBefore;
}

// The same visits read from a copy of the places file, and for each page the rows the
// collector writes: the page looked up by its address, a new page or an update, its host and
// its day's element looked up and made when missing, and its document in a full-text index.
void BM_StoreNewVisits_Floor(benchmark::State& state)
{
    const QString directory = bench().home + QStringLiteral("/floor.noindex");
    const QString storeFile = CoreDatabase::storeURLForDirectoryPath(benchdiary::SharedBenchDiary::copyOfTenYearDiary(directory));
    for (auto _ : state) {
        const QString copy = bench().home + QStringLiteral("/places-copy.sqlite");
        QFile::remove(copy);
        check(QFile::copy(bench().places, copy), "cannot copy the places database");
        benchdiary::SqliteFloor places(copy);
        benchdiary::SqliteFloor store(storeFile, true);
        benchdiary::SqliteFloor index(bench().home + QStringLiteral("/floor-websiteindex"), true);
        check(sources::FullTextTokenizer::registerWith(index.connection()), "no full-text module");
        index.execute("CREATE VIRTUAL TABLE IF NOT EXISTS docs USING fts5(address UNINDEXED, body, tokenize='lorvendale_words')");
        sqlite3* db = store.connection();
        const auto entity = [db](const char* name) {
            sqlite3_stmt* statement = nullptr;
            sqlite3_prepare_v2(db, "SELECT Z_ENT FROM Z_PRIMARYKEY WHERE Z_NAME = ?1", -1, &statement, nullptr);
            sqlite3_bind_text(statement, 1, name, -1, SQLITE_STATIC);
            const QByteArray number = sqlite3_step(statement) == SQLITE_ROW ? QByteArray::number(sqlite3_column_int64(statement, 0)) : QByteArray("0");
            sqlite3_finalize(statement);
            return number;
        };
        const QByteArray dayEntity = entity("Day");
        const QByteArray domainEntity = entity("WebsitesDomain");
        const QByteArray elementEntity = entity("WebsitesElement");
        const QByteArray pageEntity = entity("WebsitesElementItem");
        const auto prepare = [](sqlite3* connection, const QByteArray& sql) {
            sqlite3_stmt* statement = nullptr;
            check(sqlite3_prepare_v2(connection, sql.constData(), -1, &statement, nullptr) == SQLITE_OK, sql.constData());
            return statement;
        };
        sqlite3_stmt* visits = prepare(places.connection(),
            "SELECT v.visit_date, p.url, p.title FROM moz_historyvisits v JOIN moz_places p ON p.id = v.place_id "
            "WHERE (v.visit_date, v.id) > (0, 0) ORDER BY v.visit_date, v.id");
        sqlite3_stmt* recent = prepare(db, "SELECT Z_PK FROM ZWEBSITESELEMENTITEM WHERE ZURL = ?1 AND ZLASTUSEDDATE >= ?2 AND ZLASTUSEDDATE <= ?3 LIMIT 1");
        sqlite3_stmt* update = prepare(db, "UPDATE ZWEBSITESELEMENTITEM SET ZLASTUSEDDATE = ?2, ZTITLE = ?3 WHERE Z_PK = ?1");
        sqlite3_stmt* domain = prepare(db, "SELECT Z_PK FROM ZWEBSITESDOMAIN WHERE ZNAME = ?1");
        sqlite3_stmt* newDomain = prepare(db, "INSERT INTO ZWEBSITESDOMAIN (Z_ENT, ZNAME, ZDIARY) VALUES (" + domainEntity + ", ?1, 1)");
        sqlite3_stmt* day = prepare(db, "SELECT e.Z_PK FROM ZDAY d JOIN ZELEMENT e ON e.ZDAY = d.Z_PK AND e.Z_ENT = " + elementEntity + " WHERE d.ZDATE = ?1");
        sqlite3_stmt* newDay = prepare(db, "INSERT INTO ZDAY (Z_ENT, ZDATE, ZDIARY) VALUES (" + dayEntity + ", ?1, 1)");
        sqlite3_stmt* newElement = prepare(db, "INSERT INTO ZELEMENT (Z_ENT, ZDAY) VALUES (" + elementEntity + ", ?1)");
        sqlite3_stmt* newPage = prepare(db,
            "INSERT INTO ZWEBSITESELEMENTITEM (Z_ENT, ZURL, ZTITLE, ZCONTENT, ZLASTUSEDDATE, ZIMPORTSTATE, ZDOMAIN, ZELEMENT) VALUES (" + pageEntity
                + ", ?1, ?2, x'', ?3, 0, ?4, ?5)");
        sqlite3_stmt* indexID = prepare(db, "UPDATE ZWEBSITESELEMENTITEM SET ZSEARCHINDEXID = ?2 WHERE Z_PK = ?1");
        sqlite3_stmt* document = prepare(index.connection(), "INSERT INTO docs (rowid, address, body) VALUES (?1, ?2, ?3)");
        const auto stepOnce = [](sqlite3_stmt* statement) {
            const int result = sqlite3_step(statement);
            sqlite3_reset(statement);
            return result;
        };
        store.execute("BEGIN");
        index.execute("BEGIN");
        QHash<QString, qint64> domains;
        QHash<qint64, qint64> elements;
        qint64 documents = 0;
        while (sqlite3_step(visits) == SQLITE_ROW) {
            const QDateTime moment = DateAdditions::diaryDate(QDateTime::fromMSecsSinceEpoch(sqlite3_column_int64(visits, 0) / 1000, Qt::UTC));
            const QByteArray url(reinterpret_cast<const char*>(sqlite3_column_text(visits, 1)), sqlite3_column_bytes(visits, 1));
            const QByteArray title(reinterpret_cast<const char*>(sqlite3_column_text(visits, 2)), sqlite3_column_bytes(visits, 2));
            const qint64 ms = moment.toMSecsSinceEpoch();
            sqlite3_bind_text(recent, 1, url.constData(), int(url.size()), SQLITE_STATIC);
            sqlite3_bind_int64(recent, 2, ms - 60000);
            sqlite3_bind_int64(recent, 3, ms);
            if (sqlite3_step(recent) == SQLITE_ROW) {
                sqlite3_bind_int64(update, 1, sqlite3_column_int64(recent, 0));
                sqlite3_bind_int64(update, 2, ms);
                sqlite3_bind_text(update, 3, title.constData(), int(title.size()), SQLITE_STATIC);
                stepOnce(update);
                sqlite3_reset(recent);
                continue;
            }
            sqlite3_reset(recent);
            const QString host = QUrl(QString::fromUtf8(url), QUrl::TolerantMode).host();
            qint64& domainKey = domains[host];
            if (!domainKey) {
                const QByteArray name = host.toUtf8();
                sqlite3_bind_text(domain, 1, name.constData(), int(name.size()), SQLITE_STATIC);
                if (sqlite3_step(domain) == SQLITE_ROW) {
                    domainKey = sqlite3_column_int64(domain, 0);
                } else {
                    sqlite3_bind_text(newDomain, 1, name.constData(), int(name.size()), SQLITE_STATIC);
                    stepOnce(newDomain);
                    domainKey = sqlite3_last_insert_rowid(db);
                }
                sqlite3_reset(domain);
            }
            const qint64 dayDate = DateAdditions::dateWithZeroTime(moment).toMSecsSinceEpoch();
            qint64& elementKey = elements[dayDate];
            if (!elementKey) {
                sqlite3_bind_int64(day, 1, dayDate);
                if (sqlite3_step(day) == SQLITE_ROW) {
                    elementKey = sqlite3_column_int64(day, 0);
                } else {
                    sqlite3_bind_int64(newDay, 1, dayDate);
                    stepOnce(newDay);
                    sqlite3_bind_int64(newElement, 1, sqlite3_last_insert_rowid(db));
                    stepOnce(newElement);
                    elementKey = sqlite3_last_insert_rowid(db);
                }
                sqlite3_reset(day);
            }
            sqlite3_bind_text(newPage, 1, url.constData(), int(url.size()), SQLITE_STATIC);
            sqlite3_bind_text(newPage, 2, title.constData(), int(title.size()), SQLITE_STATIC);
            sqlite3_bind_int64(newPage, 3, ms);
            sqlite3_bind_int64(newPage, 4, domainKey);
            sqlite3_bind_int64(newPage, 5, elementKey);
            stepOnce(newPage);
            const qint64 page = sqlite3_last_insert_rowid(db);
            const QByteArray body = host.toUtf8() + ' ' + title + ' ' + url;
            const QByteArray address = "x-vorad://" + QByteArray::number(page);
            sqlite3_bind_int64(document, 1, ++documents + 1000000);
            sqlite3_bind_text(document, 2, address.constData(), int(address.size()), SQLITE_STATIC);
            sqlite3_bind_text(document, 3, body.constData(), int(body.size()), SQLITE_STATIC);
            stepOnce(document);
            sqlite3_bind_int64(indexID, 1, page);
            sqlite3_bind_int64(indexID, 2, documents + 1000000);
            stepOnce(indexID);
        }
        for (sqlite3_stmt* statement : {visits, recent, update, domain, newDomain, day, newDay, newElement, newPage, indexID, document})
            sqlite3_finalize(statement);
        store.execute("COMMIT");
        index.execute("COMMIT");
        state.counters["new pages"] = double(documents);
    }
}

} // namespace

BENCHMARK(BM_StoreNewVisits)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_StoreNewVisits_Floor)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

int main(int argc, char** argv)
{
    BenchEnvironment environment;
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    Bench& shared = bench();
    shared.home = environment.homePath();

    // The diary lies where the programs look for it; the collector reads Firefox where it lives.
    const QString support = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Lorvendale");
    QDir().mkpath(support);
    const QString storeFile = CoreDatabase::storeURLForDirectoryPath(benchdiary::SharedBenchDiary::copyOfTenYearDiary(support + QStringLiteral("/Database.noindex")));
    shared.pagesBefore = countRows(storeFile, "SELECT COUNT(*) FROM ZWEBSITESELEMENTITEM");
    shared.domainsBefore = countRows(storeFile, "SELECT COUNT(*) FROM ZWEBSITESDOMAIN");
    QStringList knownHosts;
    {
        benchdiary::SqliteFloor floor(storeFile);
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(floor.connection(), "SELECT ZNAME FROM ZWEBSITESDOMAIN ORDER BY Z_PK", -1, &statement, nullptr);
        while (sqlite3_step(statement) == SQLITE_ROW)
            knownHosts << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        sqlite3_finalize(statement);
    }
    const QString firefox = QDir::homePath() + QStringLiteral("/.mozilla/firefox");
    QDir().mkpath(firefox);
    QFile ini(firefox + QStringLiteral("/profiles.ini"));
    check(ini.open(QIODevice::WriteOnly) && ini.write("[Profile0]\nName=default\nIsRelative=1\nPath=bench.default\nDefault=1\n") > 0, "cannot write profiles.ini");
    ini.close();
    shared.places = firefox + QStringLiteral("/bench.default/places.sqlite");
    writePlaces(shared.places, knownHosts);

    foundation::ClassRegistry::shared().registerClass<WebsitesCollector>();
    foundation::ClassRegistry::shared().registerClass<SearchEngine>();
    ElementInfo::elementsConfiguration()->setValue(QVariantList{QVariantMap{{ElementInfo::elementIdKey, QStringLiteral("Websites")}}}, ElementInfo::defaultElementsKey);
    shared.database = std::make_unique<DiaryDatabaseController>();
    check(shared.database->loadDatabase(), "the diary could not be loaded");
    // The generated diary has no index files: the engine builds them first, apart from the
    // figures.
    const auto* engine = qobject_cast<SearchEngine*>(shared.database->searchEngine());
    check(engine, "no search engine");
    waitUntil([engine] { return !engine->isRebuildingIndexes() && engine->rebuildProgress() >= 1.0; });
    QCoreApplication::processEvents();

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    shared.database->unloadDatabase();
    shared.database.reset();
    return 0;
}
