#include "support/LogWatch.h"
#include "support/TestEnvironment.h"

#include "BrowserFixtures.h"
#include "collectors/CollectorTestSupport.h"
#include "model/DiaryFixture.h"

#include "MacOS/collectors/query/QueryController.h"
#include "MacOS/collectors/watchers/ApplicationRunningDetector.h"
#include "MacOS/collectors/websites/ChromeHistorySource.h"
#include "MacOS/collectors/websites/ChromeQuery.h"
#include "MacOS/collectors/websites/FirefoxHistorySource.h"
#include "MacOS/collectors/websites/WebsitesCollector.h"

#include "Core/configuration/ElementConfigurationNode.h"
#include "Core/dates/DateAdditions.h"
#include "Core/model/Day.h"
#include "Core/model/WebsitesDomain.h"
#include "Core/model/WebsitesElement.h"
#include "Core/model/WebsitesElementItem.h"
#include "Core/registry/ElementInfo.h"
#include "Core/store/ContextAdditions.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/sources/ApplicationIdentities.h"
#include "platform/sources/MetadataAttributes.h"
#include "platform/sources/SourceSettings.h"
#include "platform/system/StandardLocations.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <ctime>

using namespace std::chrono_literals;
using namespace browserfixtures;
namespace Attribute = sources::MetadataAttribute;

namespace {

QDateTime diary(int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    return QDateTime(QDate(2024, month, day), QTime(hour, minute, second), Qt::UTC);
}

// The real moment of a diary date.
QDateTime real(const QDateTime& diaryDate)
{
    return DateAdditions::systemDate(diaryDate);
}

QVariantMap safariVisit(const QString& url, const QString& title, const QDateTime& diaryDate)
{
    return {{Attribute::url, url}, {Attribute::displayName, title}, {Attribute::contentModificationDate, real(diaryDate)}};
}

QByteArray digestOf(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

const QString firefoxRoot()
{
    return QDir::homePath() + QStringLiteral("/.mozilla/firefox");
}

const QString chromiumHistory()
{
    return sys::StandardLocations::preferencesDirectory() + QStringLiteral("/chromium/Default/History");
}

// One visit of a browsing: a page's address, its title then, and when (a diary date).
struct Browsing {
    QString path;
    QString title;
    QDateTime when;
};

// A morning of reloads and a reload across midnight, on `day` and the day after: which visits
// of it are one visit, reloaded, does not depend on how a browser hands them over.
QList<Browsing> reloadingBrowsing(const QDateTime& day)
{
    const auto at = [&day](int dayOffset, int hour, int minute, int second) { return day.addDays(dayOffset).addSecs(hour * 3600 + minute * 60 + second); };
    return {
        {QStringLiteral("/a"), QStringLiteral("A"), at(0, 10, 0, 0)},
        {QStringLiteral("/b"), QStringLiteral("B"), at(0, 10, 0, 10)},
        {QStringLiteral("/b"), QStringLiteral("B"), at(0, 10, 0, 10)},
        {QStringLiteral("/a"), QStringLiteral("A"), at(0, 10, 0, 30)},
        // 50 seconds after the reload before: still the same visit.
        {QStringLiteral("/a"), QStringLiteral("A"), at(0, 10, 1, 20)},
        {QStringLiteral("/a"), QStringLiteral("A"), at(0, 10, 3, 0)},
        {QStringLiteral("/d"), QStringLiteral("D"), at(0, 12, 0, 0)},
        // Exactly a minute later.
        {QStringLiteral("/d"), QStringLiteral("D"), at(0, 12, 1, 0)},
        {QStringLiteral("/c"), QStringLiteral("C"), at(0, 23, 59, 50)},
        {QStringLiteral("/c"), QStringLiteral("C"), at(1, 0, 0, 20)},
    };
}

// What the browsing leaves on its first day; the day after has no page.
const QStringList reloadedPages{QStringLiteral("A 10:01:20"), QStringLiteral("A 10:03:00"), QStringLiteral("B 10:00:10"), QStringLiteral("C 00:00:20"),
    QStringLiteral("D 12:01:00")};

QString profilesIni(const QString& installDefault, const QString& markedPath)
{
    QString ini;
    if (!installDefault.isEmpty())
        ini += QStringLiteral("[Install4F96D1932A9F858E]\nDefault=%1\nLocked=1\n\n").arg(installDefault);
    ini += QStringLiteral("[Profile1]\nName=default\nIsRelative=1\nPath=%1\nDefault=1\n\n[General]\nStartWithLastProfile=1\nVersion=2\n").arg(markedPath);
    return ini;
}

} // namespace

class WebsitesCollectorTest : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_folder;
    QString m_chromiumName;
    std::unique_ptr<diarytest::DiaryFixture> m_fixture;
    std::unique_ptr<DaemonDataCollectorManager> m_manager;

    ConfigurationNode* node() const { return ElementInfo::elementInfoForElementId(QStringLiteral("Websites"))->configuration(); }

    WebsitesCollector* collector() const
    {
        return collectortest::collectorOf<WebsitesCollector>(*m_manager);
    }

    void startCollecting()
    {
        m_manager = collectortest::managerFor(m_fixture->diary());
        collector()->setWatchLatency(50ms);
        collector()->setReadRetryInterval(200ms);
        collector()->setDetectorInterval(50ms);
        m_manager->start();
        QVERIFY(collector()->isStarted());
    }

    void deliverSafari(const QVariantList& items)
    {
        collector()->queryFoundItems(*collector()->query(), items, QDateTime::currentDateTimeUtc().addSecs(-60));
        QTRY_COMPARE(collector()->queuedItemCount(), 0);
        QVERIFY(!m_fixture->context().hasChanges());
    }

    // "title HH:mm:ss" of the day's pages, sorted.
    QStringList pagesOn(const QDateTime& date) const
    {
        QStringList pages;
        Day* day = m_fixture->diary()->dayWithDate(date, false);
        if (!day)
            return pages;
        for (const WebsitesElementItem* page : day->websitesElement()->items())
            pages << page->title() + QLatin1Char(' ') + page->lastUsedDate().toString(QStringLiteral("HH:mm:ss"));
        pages.sort();
        return pages;
    }

    // "title HH:mm:ss" of the pages of one host on the day, sorted.
    QStringList pagesOf(const QString& host, const QDateTime& date) const
    {
        QStringList pages;
        Day* day = m_fixture->diary()->dayWithDate(date, false);
        if (!day)
            return pages;
        for (const WebsitesElementItem* page : day->websitesElement()->items()) {
            if (page->domain()->name() == host)
                pages << page->title() + QLatin1Char(' ') + page->lastUsedDate().toString(QStringLiteral("HH:mm:ss"));
        }
        pages.sort();
        return pages;
    }

    // "title HH:mm:ss.zzz" of all pages, sorted.
    QStringList exactPages() const
    {
        QStringList pages;
        for (const WebsitesElementItem* page : allPages())
            pages << page->title() + QLatin1Char(' ') + page->lastUsedDate().toString(QStringLiteral("HH:mm:ss.zzz"));
        pages.sort();
        return pages;
    }

    QList<WebsitesElementItem*> allPages() const { return ContextAdditions::fetchObjectsOf<WebsitesElementItem>(m_fixture->context(), {}); }

    QStringList domainNames() const
    {
        QStringList names;
        for (const WebsitesDomain* domain : ContextAdditions::fetchObjectsOf<WebsitesDomain>(m_fixture->context(), {}))
            names << domain->name();
        names.sort();
        return names;
    }

    void setFirefoxPositions(const QDateTime& moment)
    {
        node()->setValue(moment, FirefoxHistorySource::visitTimeStampKey);
        node()->setValue(moment, FirefoxHistorySource::placesTimeStampKey);
    }

    FirefoxHistorySource* firefox() const { return collector()->firefoxSources().empty() ? nullptr : collector()->firefoxSources().front().get(); }

    QString writeProfile(const QString& ini = profilesIni(QStringLiteral("abcd.default-release"), QStringLiteral("efgh.default")))
    {
        testsupport::writeFile(firefoxRoot() + QStringLiteral("/profiles.ini"), ini.toUtf8());
        return firefoxRoot() + QStringLiteral("/abcd.default-release/places.sqlite");
    }

private Q_SLOTS:
    void initTestCase()
    {
        qputenv("TZ", "Europe/Berlin");
        tzset();
        DateAdditions::updateSystemTimeZone();
        foundation::ClassRegistry::shared().registerClass<WebsitesCollector>();
        ElementInfo::elementsConfiguration()->setValue(QVariantList{QVariantMap{{ElementInfo::elementIdKey, QStringLiteral("Websites")}}},
            ElementInfo::defaultElementsKey);
        // Browsers of this machine's user do not count: the browsers are programs of the test.
        m_chromiumName = QStringLiteral("lorvendale-chromium-%1").arg(QCoreApplication::applicationPid());
        sources::ApplicationIdentities::registerIdentity({sources::ApplicationIdentities::chromium, QStringLiteral("Chromium"), {}, {m_chromiumName}});
        sources::ApplicationIdentities::registerIdentity({sources::ApplicationIdentities::chrome, QStringLiteral("Chrome"), {}, {m_chromiumName + QStringLiteral("-chrome")}});
    }

    void init()
    {
        QDir(QDir::homePath() + QStringLiteral("/.mozilla")).removeRecursively();
        QDir(sys::StandardLocations::preferencesDirectory() + QStringLiteral("/chromium")).removeRecursively();
        for (const QString& key : {FirefoxHistorySource::visitTimeStampKey, FirefoxHistorySource::visitPositionKey, FirefoxHistorySource::placesTimeStampKey,
                 ChromeHistorySource::reachedDateKey + QStringLiteral("_Chromium"), QueryCollector::reachedDateKey})
            node()->setValue(QVariant(), key);
        sources::SourceSettings::defaults().setValue(sources::SourceSettings::webHistoryFoldersKey, QStringList{});
        m_fixture = std::make_unique<diarytest::DiaryFixture>();
    }

    void cleanup()
    {
        collectortest::endManager(m_manager);
        m_fixture.reset();
    }

    // A reload within a minute is the same visit, on the day of its first visit; later it is a
    // new one. Each host is one record across days.
    void visitsAreStoredOncePerReload()
    {
        startCollecting();
        const QString page = QStringLiteral("https://news.example.org/a");
        deliverSafari({safariVisit(page, QStringLiteral("Page"), diary(3, 12, 10))});
        deliverSafari({safariVisit(page, QStringLiteral("Page v2"), diary(3, 12, 10, 0, 30))});
        QCOMPARE(pagesOn(diary(3, 12)), QStringList{QStringLiteral("Page v2 10:00:30")});
        deliverSafari({safariVisit(page, QStringLiteral("Page v3"), diary(3, 12, 10, 1, 31))});
        QCOMPARE(pagesOn(diary(3, 12)), (QStringList{QStringLiteral("Page v2 10:00:30"), QStringLiteral("Page v3 10:01:31")}));

        // Ten seconds after midnight, the page of half a minute before midnight.
        const QString home = QStringLiteral("https://example.org/");
        deliverSafari({safariVisit(home, QStringLiteral("Home"), diary(3, 12, 23, 59, 30))});
        deliverSafari({safariVisit(home, QStringLiteral("Home"), diary(3, 13, 0, 0, 10))});
        QVERIFY(pagesOn(diary(3, 13)).isEmpty());
        QVERIFY(pagesOn(diary(3, 12)).contains(QStringLiteral("Home 00:00:10")));

        // Two visits of one page in one batch are one page too; a visit of 2008 is refused.
        deliverSafari({safariVisit(home, QStringLiteral("Again"), diary(3, 14, 9)), safariVisit(home, QStringLiteral("Again"), diary(3, 14, 9, 0, 10)),
            safariVisit(QStringLiteral("https://old.example.org/"), QStringLiteral("Old"), QDateTime(QDate(2008, 12, 31), QTime(12, 0), Qt::UTC)),
            safariVisit(QStringLiteral("no address"), QStringLiteral("Broken"), diary(3, 14, 9))});
        QCOMPARE(pagesOn(diary(3, 14)), QStringList{QStringLiteral("Again 09:00:10")});
        QCOMPARE(domainNames(), (QStringList{QStringLiteral("example.org"), QStringLiteral("news.example.org")}));
        for (WebsitesElementItem* item : allPages())
            QCOMPARE(item->domain()->name(), QUrl(item->url()).host());
    }

    // Whether visits of a page within a minute are one visit does not depend on how they were
    // cut into batches, nor on the order within a batch.
    void theReloadRuleIsTheSameInOneBatchAndAcrossBatches_data()
    {
        QTest::addColumn<QList<int>>("batchSizes");
        QTest::addColumn<bool>("reversed");
        QTest::newRow("one batch") << QList<int>{10} << false;
        QTest::newRow("one batch, newest first") << QList<int>{10} << true;
        QTest::newRow("one visit per batch") << QList<int>{1, 1, 1, 1, 1, 1, 1, 1, 1, 1} << false;
        QTest::newRow("batches cut inside the reloads") << QList<int>{2, 3, 4, 1} << false;
        QTest::newRow("two batches, each newest first") << QList<int>{5, 5} << true;
    }
    void theReloadRuleIsTheSameInOneBatchAndAcrossBatches()
    {
        QFETCH(QList<int>, batchSizes);
        QFETCH(bool, reversed);
        startCollecting();
        const QList<Browsing> browsing = reloadingBrowsing(diary(3, 12));
        qsizetype next = 0;
        for (const int size : batchSizes) {
            QVariantList batch;
            for (const Browsing& visit : browsing.mid(next, size))
                batch << safariVisit(QStringLiteral("https://example.org") + visit.path, visit.title, visit.when);
            if (reversed)
                std::reverse(batch.begin(), batch.end());
            deliverSafari(batch);
            next += size;
        }
        QCOMPARE(pagesOn(diary(3, 12)), reloadedPages);
        QVERIFY(pagesOn(diary(3, 13)).isEmpty());
    }

    // The same browsing in Firefox (read at once), Chromium (read day by day) and Safari (one
    // history item at a time) gives the same pages.
    void everyBrowserGivesTheSamePages()
    {
        const QDateTime today = DateAdditions::currentDiaryDateWithZeroTime();
        const QDateTime twoDaysAgo = today.addDays(-2);
        const QList<Browsing> browsing = reloadingBrowsing(twoDaysAgo);
        FirefoxPlaces firefoxPlaces(writeProfile());
        ChromeHistory chromium(chromiumHistory());
        for (const Browsing& visit : browsing) {
            firefoxPlaces.visit(QStringLiteral("https://firefox.example.org") + visit.path, visit.title, real(visit.when));
            chromium.visit(QStringLiteral("https://chromium.example.org") + visit.path, visit.title, real(visit.when));
        }
        setFirefoxPositions(real(today.addDays(-4)));
        node()->setValue(today.addDays(-3), ChromeHistorySource::reachedDateKey + QStringLiteral("_Chromium"));
        startCollecting();
        for (const Browsing& visit : browsing)
            deliverSafari({safariVisit(QStringLiteral("https://safari.example.org") + visit.path, visit.title, visit.when)});
        QTRY_COMPARE_WITH_TIMEOUT(pagesOf(QStringLiteral("firefox.example.org"), twoDaysAgo), reloadedPages, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(node()->value(ChromeHistorySource::reachedDateKey + QStringLiteral("_Chromium")).toDateTime() >= today, 20000);
        QCOMPARE(pagesOf(QStringLiteral("safari.example.org"), twoDaysAgo), reloadedPages);
        QCOMPARE(pagesOf(QStringLiteral("chromium.example.org"), twoDaysAgo), reloadedPages);
        QCOMPARE(allPages().size(), 3 * reloadedPages.size());
    }

    // Firefox keeps its visits to the microsecond: a reading goes on after the last visit it
    // stored, also after a restart that finds only whole seconds in the moment it kept, so the
    // last visits are not read again. A position kept only as a moment (as older versions
    // kept it) reads that second again, which only updates its pages.
    void aFirefoxHistoryReadTwiceAcrossARestart_data()
    {
        QTest::addColumn<bool>("exactPositionKept");
        QTest::newRow("exact position") << true;
        QTest::newRow("only the moment") << false;
    }
    void aFirefoxHistoryReadTwiceAcrossARestart()
    {
        QFETCH(bool, exactPositionKept);
        const qint64 second = microsecondsSince1970(real(diary(3, 12, 10)));
        FirefoxPlaces firefoxPlaces(writeProfile());
        firefoxPlaces.visitAt(QStringLiteral("https://example.org/a"), QStringLiteral("A"), second + 200000);
        firefoxPlaces.visitAt(QStringLiteral("https://example.org/b"), QStringLiteral("B"), second + 500000);
        firefoxPlaces.visitAt(QStringLiteral("https://example.org/a"), QStringLiteral("A"), second + 900123);
        setFirefoxPositions(real(diary(3, 1)));
        startCollecting();
        const QStringList stored{QStringLiteral("A 10:00:00.900"), QStringLiteral("B 10:00:00.500")};
        QTRY_COMPARE_WITH_TIMEOUT(exactPages(), stored, 20000);
        QTRY_COMPARE(node()->value(FirefoxHistorySource::visitPositionKey).toList().value(0).toLongLong(), second + 900123);
        collectortest::endManager(m_manager);

        // Firefox renames the page; a reading of its last visit again would take the new title.
        QVERIFY(firefoxPlaces.exec(QStringLiteral("UPDATE moz_places SET title = 'A renamed' WHERE url = 'https://example.org/a'")));
        // What the settings file gives back after a restart.
        const QDateTime kept = node()->value(FirefoxHistorySource::visitTimeStampKey).toDateTime();
        node()->setValue(QDateTime::fromSecsSinceEpoch(kept.toSecsSinceEpoch(), Qt::UTC), FirefoxHistorySource::visitTimeStampKey);
        if (!exactPositionKept)
            node()->setValue(QVariant(), FirefoxHistorySource::visitPositionKey);
        startCollecting();
        QSignalSpy readings(firefox(), &FirefoxHistorySource::readingFinished);
        QVERIFY(readings.wait(20000));
        QCOMPARE(readings.first().first().toBool(), true);
        const QStringList readAgain{QStringLiteral("A renamed 10:00:00.900"), QStringLiteral("B 10:00:00.500")};
        QCOMPARE(exactPages(), exactPositionKept ? stored : readAgain);

        // A visit later within the same second is read.
        firefoxPlaces.visitAt(QStringLiteral("https://example.org/c"), QStringLiteral("C"), second + 900124);
        QTRY_COMPARE_WITH_TIMEOUT(allPages().size(), 3, 20000);
        QVERIFY(exactPages().contains(QStringLiteral("C 10:00:00.900")));
    }

    // An import of many visits at once is read a page at a time and stored in batches, with the
    // event loop turning in between: other sources keep their turns, the visits waiting in the
    // main thread never exceed a page, and the position moves on as the batches are saved.
    // Stopped in the middle, the collector goes on from its position at the next start and
    // stores every visit once.
    void aBigImportIsStoredInTurnsAndGoesOnAfterAStop()
    {
        constexpr int visits = 12000;
        FirefoxPlaces firefoxPlaces(writeProfile());
        firefoxPlaces.importVisits(visits, 40, real(diary(3, 10)), 7);
        setFirefoxPositions(real(diary(3, 1)));
        startCollecting();

        qsizetype mostWaiting = 0;
        QSet<qint64> positions;
        bool otherSourceDelivered = false;
        bool otherSourceStoredMeanwhile = false;
        QTimer sampler;
        sampler.setInterval(0);
        connect(&sampler, &QTimer::timeout, this, [&] {
            if (!m_manager)
                return;
            mostWaiting = std::max(mostWaiting, firefox()->queuedVisitCount());
            positions.insert(firefox()->position().visitDate);
            if (otherSourceDelivered && collector()->queuedItemCount() == 0 && firefox()->isReading())
                otherSourceStoredMeanwhile = true;
            if (positions.size() == 2 && !otherSourceDelivered) {
                // Another source, in the middle of it.
                otherSourceDelivered = true;
                collector()->queryFoundItems(*collector()->query(),
                    {safariVisit(QStringLiteral("https://safari.example.org/"), QStringLiteral("Meanwhile"), diary(3, 20))}, QDateTime::currentDateTimeUtc().addSecs(-60));
            }
            if (positions.size() >= 4)
                collectortest::endManager(m_manager);
        });
        sampler.start();
        QTRY_VERIFY_WITH_TIMEOUT(!m_manager, 120000);
        sampler.stop();
        QVERIFY(otherSourceStoredMeanwhile);
        QCOMPARE(pagesOn(diary(3, 20)), QStringList{QStringLiteral("Meanwhile 00:00:00")});
        QVERIFY(mostWaiting <= FirefoxHistorySource::visitsPerPage);

        // Every visit up to the position kept is stored, and not every visit.
        const QDateTime reached = node()->value(FirefoxHistorySource::visitTimeStampKey).toDateTime();
        const qint64 upToPosition = real(diary(3, 10)).secsTo(reached) / 7 + 1;
        const qsizetype stored = allPages().size() - 1;
        QVERIFY2(stored >= upToPosition && stored < visits, qPrintable(QStringLiteral("%1 stored, %2 up to the position").arg(stored).arg(upToPosition)));

        startCollecting();
        QTRY_COMPARE_WITH_TIMEOUT(allPages().size(), visits + 1, 120000);
        QTRY_VERIFY(!firefox()->isReading());
        QSet<QString> urls;
        for (const WebsitesElementItem* page : allPages())
            urls.insert(page->url());
        QCOMPARE(urls.size(), visits + 1);
        QCOMPARE(domainNames().size(), 41);
    }

    // Rows no Firefox writes are left out one by one; the others are read, and the reading
    // ends after the last row.
    void oddRowsOfAFirefoxHistoryAreLeftOut()
    {
        const QString places = writeProfile();
        FirefoxPlaces firefoxPlaces(places);
        const qint64 morning = microsecondsSince1970(real(diary(3, 12, 9)));
        firefoxPlaces.visitAt(QStringLiteral("https://example.org/fine"), QStringLiteral("Fine"), morning);
        firefoxPlaces.visitAt(QStringLiteral("https://example.org/long-title"), QStringLiteral("T").repeated(10000), morning + 1000000);
        firefoxPlaces.visitAt(QStringLiteral("https://example.org/") + QStringLiteral("x").repeated(70000), QStringLiteral("Too long an address"), morning + 2000000);
        firefoxPlaces.visitAt(QStringLiteral("https://example.org/1969"), QStringLiteral("Before the diary"), -5000000);
        QVERIFY(firefoxPlaces.exec(QStringLiteral("INSERT INTO moz_historyvisits (place_id, visit_date) VALUES (1, NULL), (1, 'soon'), (1, 2.5), (999, %1)").arg(morning + 3000000)));
        firefoxPlaces.visitAt(QStringLiteral("https://example.org/last"), QStringLiteral("Last"), morning + 4000000);
        setFirefoxPositions(real(diary(3, 1)));
        startCollecting();
        QTRY_COMPARE_WITH_TIMEOUT(pagesOn(diary(3, 12)).size(), 3, 20000);
        QTRY_VERIFY(!firefox()->isReading());
        QCOMPARE(pagesOn(diary(3, 12)), (QStringList{QStringLiteral("Fine 09:00:00"), QStringLiteral("Last 09:00:04"), QStringLiteral("T").repeated(4096) + QStringLiteral(" 09:00:01")}));
        QCOMPARE(allPages().size(), 3);
        QCOMPARE(firefox()->position().visitDate, morning + 4000000);
    }

    // Safari's history files in the folder of the settings; one without a title is left out.
    void safariHistoryFiles()
    {
        const QString folder = m_folder.filePath(QStringLiteral("History"));
        sources::SourceSettings::defaults().setValue(sources::SourceSettings::webHistoryFoldersKey, QStringList{folder});
        node()->setValue(QDateTime::currentDateTimeUtc().addSecs(-3600), QueryCollector::reachedDateKey);
        startCollecting();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("missing title$")));
        // The two files may be read in separate passes: the one left out shows only in the log.
        const testsupport::LogWatch untitledLeftOut(QStringLiteral("missing title"));
        QVERIFY(testsupport::writeFile(folder + QStringLiteral("/a.webhistory"),
            foundation::PropertyList::writeXml(QVariantMap{{QStringLiteral("URL"), QStringLiteral("https://example.org/safari")}, {QStringLiteral("Name"), QStringLiteral("Safari page")}})));
        QVERIFY(testsupport::writeFile(folder + QStringLiteral("/b.webhistory"),
            foundation::PropertyList::writeXml(QVariantMap{{QStringLiteral("URL"), QStringLiteral("https://example.org/untitled")}})));
        QTRY_COMPARE_WITH_TIMEOUT(allPages().size(), 1, 20000);
        QCOMPARE(allPages().first()->title(), QStringLiteral("Safari page"));
        QTRY_VERIFY_WITH_TIMEOUT(untitledLeftOut.seen(), 20000);
        QCOMPARE(allPages().size(), 1);
    }

    // The visits in Firefox's write-ahead log count too; pages without a title do not; titles in
    // any script are kept as they are. Visits made while the collector runs follow.
    void firefoxHistoryWithItsLog()
    {
        const QString places = writeProfile();
        FirefoxPlaces decoy(firefoxRoot() + QStringLiteral("/efgh.default/places.sqlite"));
        decoy.visit(QStringLiteral("https://decoy.example.org/"), QStringLiteral("Decoy"), real(diary(3, 12, 9)));
        FirefoxPlaces firefoxPlaces(places);
        firefoxPlaces.visit(QStringLiteral("https://example.org/morning"), QStringLiteral("Morning"), real(diary(3, 12, 9)));
        firefoxPlaces.checkpoint();
        firefoxPlaces.visit(QStringLiteral("https://example.ru/"), QStringLiteral("Привет мир"), real(diary(3, 12, 23, 59, 40)));
        firefoxPlaces.visit(QStringLiteral("https://example.org/untitled"), QVariant(), real(diary(3, 12, 23, 59, 50)));
        firefoxPlaces.visit(QStringLiteral("https://example.org/empty"), QString(""), real(diary(3, 12, 23, 59, 50)));
        QVERIFY(QFileInfo(places + QStringLiteral("-wal")).size() > 0);
        const QByteArray before = digestOf(places);
        setFirefoxPositions(real(diary(3, 1)));

        startCollecting();
        QTRY_COMPARE_WITH_TIMEOUT(pagesOn(diary(3, 12)), (QStringList{QStringLiteral("Morning 09:00:00"), QStringLiteral("Привет мир 23:59:40")}), 20000);
        QCOMPARE(allPages().size(), 2);
        QCOMPARE(digestOf(places), before);
        QTRY_COMPARE(node()->value(FirefoxHistorySource::visitTimeStampKey).toDateTime(), real(diary(3, 12, 23, 59, 40)));
        QVERIFY(QDir(QDir::tempPath()).entryList({QStringLiteral("lorvendale-history-*")}, QDir::Dirs).isEmpty());

        // A reload after midnight belongs to the page visited before it.
        firefoxPlaces.visit(QStringLiteral("https://example.ru/"), QStringLiteral("Привет мир"), real(diary(3, 13, 0, 0, 20)));
        firefoxPlaces.visit(QStringLiteral("https://example.jp/"), QStringLiteral("東京の天気"), real(diary(3, 13, 8)));
        QTRY_COMPARE_WITH_TIMEOUT(pagesOn(diary(3, 13)), QStringList{QStringLiteral("東京の天気 08:00:00")}, 20000);
        QCOMPARE(pagesOn(diary(3, 12)), (QStringList{QStringLiteral("Morning 09:00:00"), QStringLiteral("Привет мир 00:00:20")}));

        // The visit read last is read again and changes nothing.
        firefoxPlaces.visit(QStringLiteral("https://example.org/later"), QStringLiteral("Later"), real(diary(3, 14, 10)));
        QTRY_COMPARE_WITH_TIMEOUT(pagesOn(diary(3, 14)), QStringList{QStringLiteral("Later 10:00:00")}, 20000);
        QCOMPARE(pagesOn(diary(3, 13)), QStringList{QStringLiteral("東京の天気 08:00:00")});
        QCOMPARE(allPages().size(), 4);
    }

    void theDefaultProfileIsFound_data()
    {
        QTest::addColumn<QString>("ini");
        QTest::addColumn<QStringList>("folders");
        QTest::addColumn<QString>("found");
        QTest::newRow("the installation's profile") << profilesIni(QStringLiteral("abcd.default-release"), QStringLiteral("efgh.default"))
                                                   << QStringList{QStringLiteral("abcd.default-release"), QStringLiteral("efgh.default")}
                                                   << QStringLiteral("abcd.default-release");
        QTest::newRow("the one marked default, by its last component") << profilesIni({}, QStringLiteral("Profiles/xyz.default"))
                                                                      << QStringList{QStringLiteral("xyz.default")} << QStringLiteral("xyz.default");
        QTest::newRow("no ini: a default folder") << QString() << QStringList{QStringLiteral("other"), QStringLiteral("q1.default")} << QStringLiteral("q1.default");
        QTest::newRow("no ini: a default-release folder") << QString() << QStringList{QStringLiteral("q2.default-release")} << QStringLiteral("q2.default-release");
        QTest::newRow("a path that climbs out") << profilesIni({}, QStringLiteral("../..")) << QStringList{QStringLiteral("other")} << QString();
    }
    void theDefaultProfileIsFound()
    {
        QFETCH(QString, ini);
        QFETCH(QStringList, folders);
        QFETCH(QString, found);
        if (!ini.isEmpty())
            QVERIFY(testsupport::writeFile(firefoxRoot() + QStringLiteral("/profiles.ini"), ini.toUtf8()));
        for (const QString& folder : folders)
            QVERIFY(testsupport::writeFile(firefoxRoot() + QLatin1Char('/') + folder + QStringLiteral("/places.sqlite"), "x"));
        FirefoxHistorySource source(firefoxRoot(), QString(), nullptr, {});
        const std::optional<QString> places = source.placesPath();
        QCOMPARE(places.value_or(QString()), found.isEmpty() ? QString() : firefoxRoot() + QLatin1Char('/') + found + QStringLiteral("/places.sqlite"));
    }

    void aBrokenFirefoxDatabaseIsReadAgainLater_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QString>("logged");
        QTest::newRow("malformed") << QByteArray(4096, 'x') << QStringLiteral("unable to open temporary places database");
        QTest::newRow("unknown schema") << QByteArray() << QStringLiteral("unknown schema: table moz_places lacks title");
    }
    void aBrokenFirefoxDatabaseIsReadAgainLater()
    {
        QFETCH(QByteArray, contents);
        QFETCH(QString, logged);
        const QString places = writeProfile();
        if (contents.isEmpty()) {
            HistoryDatabase other(places);
            QVERIFY(other.exec(QStringLiteral("CREATE TABLE moz_places (id INTEGER PRIMARY KEY, url LONGVARCHAR)")));
            QVERIFY(other.exec(QStringLiteral("CREATE TABLE moz_historyvisits (id INTEGER PRIMARY KEY, place_id INTEGER, visit_date INTEGER)")));
        } else {
            QVERIFY(testsupport::writeFile(places, contents));
        }
        const QByteArray before = digestOf(places);
        setFirefoxPositions(real(diary(3, 1)));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(logged));
        startCollecting();
        QSignalSpy readings(firefox(), &FirefoxHistorySource::readingFinished);
        QTRY_VERIFY(readings.size() >= 2); // tried again
        QVERIFY(!readings.first().first().toBool());
        QVERIFY(allPages().isEmpty());
        QCOMPARE(digestOf(places), before);
        QCOMPARE(node()->value(FirefoxHistorySource::visitTimeStampKey).toDateTime(), real(diary(3, 1)));

        // Firefox writes it anew: it is read at the next try.
        const QString fresh = places + QStringLiteral(".new");
        {
            FirefoxPlaces good(fresh);
            good.visit(QStringLiteral("https://example.org/"), QStringLiteral("Fine"), real(diary(3, 12, 9)));
            good.checkpoint();
        }
        QVERIFY(::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(places).constData()) == 0);
        QTRY_COMPARE_WITH_TIMEOUT(pagesOn(diary(3, 12)), QStringList{QStringLiteral("Fine 09:00:00")}, 20000);
    }

    // Requests that arrive while a reading runs cause exactly one more.
    void changesDuringAReadingCauseOneMore()
    {
        const QString places = writeProfile();
        FirefoxPlaces firefoxPlaces(places);
        firefoxPlaces.visit(QStringLiteral("https://example.org/"), QStringLiteral("One"), real(diary(3, 12, 9)));
        const QDateTime now = QDateTime::currentDateTimeUtc();
        QVERIFY(testsupport::setModificationTime(places, now.addSecs(-110)));
        QVERIFY(testsupport::setModificationTime(places + QStringLiteral("-wal"), now.addSecs(-100)));
        setFirefoxPositions(now.addSecs(-120));
        startCollecting();
        QSignalSpy readings(firefox(), &FirefoxHistorySource::readingFinished);
        for (int change = 1; change <= 3; ++change) {
            QVERIFY(testsupport::setModificationTime(places + QStringLiteral("-wal"), now.addSecs(-100 + 10 * change)));
            firefox()->startImportPlacesIfModified();
        }
        QTRY_COMPARE(readings.size(), 2);
        QTest::qWait(300);
        QCOMPARE(readings.size(), 2);
    }

    // Chromium's history is read while Chromium is closed, one day after the other; hidden and
    // untitled pages are left out.
    void chromiumHistoryIsReadWhileChromiumIsClosed()
    {
        const QDateTime today = DateAdditions::currentDiaryDateWithZeroTime();
        const QDateTime twoDaysAgo = today.addDays(-2);
        const QDateTime yesterday = today.addDays(-1);
        ChromeHistory history(chromiumHistory());
        history.visit(QStringLiteral("https://example.org/night"), QStringLiteral("Night"), real(twoDaysAgo.addSecs(24 * 3600 - 10)));
        history.visit(QStringLiteral("https://example.org/night"), QStringLiteral("Night"), real(yesterday.addSecs(20)));
        history.visit(QStringLiteral("https://example.org/frame"), QStringLiteral("Frame"), real(yesterday.addSecs(3600)), true);
        history.visit(QStringLiteral("https://example.org/untitled"), QString(), real(yesterday.addSecs(3600)));
        history.visit(QStringLiteral("https://example.fr/"), QStringLiteral("Café"), real(yesterday.addSecs(12 * 3600)));
        node()->setValue(today.addDays(-3), ChromeHistorySource::reachedDateKey + QStringLiteral("_Chromium"));

        const QString program = m_folder.filePath(m_chromiumName);
        QFile::copy(QStringLiteral("/bin/sleep"), program);
        QProcess chromium;
        chromium.start(program, {QStringLiteral("60")});
        QVERIFY(chromium.waitForStarted());
        startCollecting();
        QCOMPARE(collector()->chromeSources().size(), std::size_t(1));
        ChromeHistorySource& source = *collector()->chromeSources().front();
        QTRY_VERIFY(source.runningDetector()->isRunning());
        QVERIFY(!source.controller()->isStarted());
        QTest::qWait(200);
        QVERIFY(allPages().isEmpty());

        chromium.kill();
        QVERIFY(chromium.waitForFinished());
        QTRY_COMPARE_WITH_TIMEOUT(pagesOn(yesterday), QStringList{QStringLiteral("Café 12:00:00")}, 20000);
        QCOMPARE(pagesOn(twoDaysAgo), QStringList{QStringLiteral("Night 00:00:20")});
        QCOMPARE(allPages().size(), 2);
        QTRY_VERIFY(node()->value(source.reachedDateSetting()).toDateTime() >= today);
    }

    // A day of Chromium's history that holds more visits than a page is read in parts; the
    // parts meet without a visit lost or stored twice, and no more than a page waits at a time.
    void aBusyChromiumDayIsReadInParts()
    {
        constexpr int visits = 4500;
        const QDateTime yesterday = DateAdditions::currentDiaryDateWithZeroTime().addDays(-1);
        ChromeHistory history(chromiumHistory());
        history.importVisits(visits, real(yesterday.addSecs(10 * 3600)), 800);
        // Visits of one millisecond where a part ends.
        for (int i = 0; i < 3; ++i)
            history.visit(QStringLiteral("https://same.example.org/%1").arg(i), QStringLiteral("Same moment"), real(yesterday.addSecs(10 * 3600)).addMSecs(qint64(ChromeQuery::visitsPerPage - 1) * 800));
        node()->setValue(yesterday, ChromeHistorySource::reachedDateKey + QStringLiteral("_Chromium"));
        startCollecting();
        QueryController& controller = *collector()->chromeSources().front()->controller();
        qsizetype mostWaiting = 0;
        QTimer sampler;
        sampler.setInterval(0);
        connect(&sampler, &QTimer::timeout, this, [&] { mostWaiting = std::max(mostWaiting, controller.queuedItemCount()); });
        sampler.start();
        QTRY_VERIFY_WITH_TIMEOUT(node()->value(ChromeHistorySource::reachedDateKey + QStringLiteral("_Chromium")).toDateTime() > yesterday.addDays(1), 60000);
        sampler.stop();
        QCOMPARE(allPages().size(), visits + 3);
        QSet<QString> urls;
        for (const WebsitesElementItem* page : allPages())
            urls.insert(page->url());
        QCOMPARE(urls.size(), visits + 3);
        QVERIFY(mostWaiting <= ChromeQuery::visitsPerPage);
    }

    // The file of a running browser is copied whole, with its journal: what the browser has not
    // committed is not read, and the file itself is not touched.
    void aLockedHistoryIsReadFromItsCopy()
    {
        const QDateTime yesterday = DateAdditions::currentDiaryDateWithZeroTime().addDays(-1);
        ChromeHistory history(chromiumHistory());
        history.visit(QStringLiteral("https://example.org/committed"), QStringLiteral("Committed"), real(yesterday.addSecs(9 * 3600)));
        const QByteArray committed = digestOf(chromiumHistory());
        // A transaction larger than the browser's page cache: some of its pages reach the file
        // before it commits, and the journal holds what they were.
        QVERIFY(history.exec(QStringLiteral("PRAGMA locking_mode=EXCLUSIVE")));
        QVERIFY(history.exec(QStringLiteral("PRAGMA cache_size=2")));
        QVERIFY(history.exec(QStringLiteral("BEGIN EXCLUSIVE")));
        for (int page = 0; page < 200; ++page)
            history.visit(QStringLiteral("https://example.org/pending/%1").arg(page), QStringLiteral("Pending ").repeated(20), real(yesterday.addSecs(10 * 3600)));
        const QByteArray before = digestOf(chromiumHistory());
        QVERIFY(before != committed);
        QVERIFY(QFileInfo(chromiumHistory() + QStringLiteral("-journal")).size() > 0);
        node()->setValue(yesterday, ChromeHistorySource::reachedDateKey + QStringLiteral("_Chromium"));
        startCollecting();
        QTRY_COMPARE_WITH_TIMEOUT(pagesOn(yesterday), QStringList{QStringLiteral("Committed 09:00:00")}, 20000);
        QTRY_VERIFY(node()->value(ChromeHistorySource::reachedDateKey + QStringLiteral("_Chromium")).toDateTime() > yesterday);
        QCOMPARE(pagesOn(yesterday), QStringList{QStringLiteral("Committed 09:00:00")});
        QCOMPARE(digestOf(chromiumHistory()), before);
        QVERIFY(history.exec(QStringLiteral("ROLLBACK")));
    }

    void aBrokenChromiumHistoryIsReadAgainLater_data()
    {
        QTest::addColumn<bool>("malformed");
        QTest::newRow("malformed") << true;
        QTest::newRow("unknown schema") << false;
    }
    void aBrokenChromiumHistoryIsReadAgainLater()
    {
        QFETCH(bool, malformed);
        const QDateTime yesterday = DateAdditions::currentDiaryDateWithZeroTime().addDays(-1);
        if (malformed) {
            QVERIFY(testsupport::writeFile(chromiumHistory(), QByteArray(8192, '\x7f')));
        } else {
            HistoryDatabase other(chromiumHistory());
            QVERIFY(other.exec(QStringLiteral("CREATE TABLE urls (id INTEGER PRIMARY KEY, url LONGVARCHAR, title LONGVARCHAR)")));
            QVERIFY(other.exec(QStringLiteral("CREATE TABLE visits (id INTEGER PRIMARY KEY, url INTEGER, visit_time INTEGER)")));
        }
        node()->setValue(yesterday, ChromeHistorySource::reachedDateKey + QStringLiteral("_Chromium"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(malformed ? QStringLiteral("error reading chrome database .*(not a database|malformed)")
                                                                        : QStringLiteral("error reading chrome database .*unknown schema: table urls lacks hidden")));
        const testsupport::LogWatch failedRead(QStringLiteral("error reading chrome database"));
        startCollecting();
        QueryController& controller = *collector()->chromeSources().front()->controller();
        QTRY_VERIFY(controller.isStarted());
        QTRY_VERIFY(failedRead.seen());
        QVERIFY(allPages().isEmpty());
        QCOMPARE(node()->value(ChromeHistorySource::reachedDateKey + QStringLiteral("_Chromium")).toDateTime(), yesterday);

        const QString fresh = chromiumHistory() + QStringLiteral(".new");
        {
            ChromeHistory good(fresh);
            good.visit(QStringLiteral("https://example.org/"), QStringLiteral("Fine"), real(yesterday.addSecs(9 * 3600)));
        }
        QVERIFY(::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(chromiumHistory()).constData()) == 0);
        QTRY_COMPARE_WITH_TIMEOUT(pagesOn(yesterday), QStringList{QStringLiteral("Fine 09:00:00")}, 20000);
    }

    // Positions in the future (the clock was set back) count as now.
    void futurePositionsCountAsNow()
    {
        const QString places = writeProfile();
        FirefoxPlaces firefoxPlaces(places);
        ChromeHistory history(chromiumHistory());
        const QDateTime future = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch(), Qt::UTC).addDays(2);
        setFirefoxPositions(future);
        node()->setValue(DateAdditions::currentDiaryDate().addDays(2), ChromeHistorySource::reachedDateKey + QStringLiteral("_Chromium"));
        startCollecting();
        QVERIFY(firefox()->lastVisit() <= QDateTime::currentDateTimeUtc());
        QVERIFY(node()->value(FirefoxHistorySource::visitTimeStampKey).toDateTime() <= QDateTime::currentDateTimeUtc());
        QueryController& controller = *collector()->chromeSources().front()->controller();
        const std::optional<QDateTime> chrome = collector()->reachedDateOfQueryController(controller);
        QVERIFY(chrome && *chrome <= DateAdditions::currentDiaryDate());
        QVERIFY(node()->value(ChromeHistorySource::reachedDateKey + QStringLiteral("_Chromium")).toDateTime() > DateAdditions::currentDiaryDate());
    }
};

LORVENDALE_TEST_MAIN(WebsitesCollectorTest)
#include "tst_websitescollector.moc"
