#include "support/TestEnvironment.h"

#include "LocalHttpServer.h"
#include "collectors/CollectorTestSupport.h"
#include "model/DiaryFixture.h"

#include "Core/configuration/ElementConfigurationNode.h"
#include "Core/dates/DateAdditions.h"
#include "Core/dates/DateAdditions.h"
#include "Core/elementsettings/NewsElementConfigurationNode.h"
#include "Core/model/Day.h"
#include "Core/model/NewsElement.h"
#include "Core/model/NewsElementItem.h"
#include "Core/registry/ElementInfo.h"
#include "Core/store/ContextAdditions.h"
#include "MacOS/collectors/news/DaemonNewsDataCollector.h"
#include "platform/objectstore/Sqlite.h"
#include "platform/sources/FeedClient.h"

#include <QDir>
#include <QtTest>

namespace {

struct Article {
    QString guid;
    QString title;
    QString date; // RFC 822
};

QByteArray rss(const QList<Article>& articles)
{
    QByteArray document = "<?xml version=\"1.0\"?><rss version=\"2.0\"><channel><title>Test news</title>";
    for (const Article& article : articles) {
        document += "<item><guid>" + article.guid.toUtf8() + "</guid><title>" + article.title.toUtf8() + "</title><link>https://example.org/"
            + article.guid.toUtf8() + "</link><pubDate>" + article.date.toUtf8() + "</pubDate></item>";
    }
    return document + "</channel></rss>";
}

QDateTime diaryDateOf(const QString& rfc822)
{
    return DateAdditions::diaryDate(sources::FeedParser::parseDate(rfc822));
}

const QString monday = QStringLiteral("Mon, 05 Jun 2023 10:00:00 GMT");
const QString tuesday = QStringLiteral("Tue, 06 Jun 2023 10:00:00 GMT");
const QString wednesday = QStringLiteral("Wed, 07 Jun 2023 10:00:00 GMT");

} // namespace

// The news collector, with its feed client, reading feeds that a server on this machine serves.
class NewsCollectorTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<diarytest::DiaryFixture> m_fixture;
    std::unique_ptr<DaemonDataCollectorManager> m_manager;
    std::unique_ptr<LocalHttpServer> m_server;
    QString m_path;

    static ConfigurationNode* node() { return ElementInfo::elementInfoForElementId(QStringLiteral("News"))->configuration(); }

    DaemonNewsDataCollector* collector() const { return collectortest::collectorOf<DaemonNewsDataCollector>(m_manager.get()); }

    void follow(const QList<QUrl>& urls)
    {
        QVariantList entries;
        for (const QUrl& url : urls)
            entries.append(QVariantMap{{NewsElementConfigurationNode::urlKey, url.toString()}, {NewsElementConfigurationNode::actualUrlKey, url.toString()}});
        node()->setValue(entries, NewsElementConfigurationNode::urlsKey);
    }

    // Waits for the next fetch of the feed to end and what it brought to be stored; the
    // reason when it failed.
    QString awaitRefresh(bool ask = true)
    {
        QSignalSpy ended(collector()->feedClient(), &sources::FeedClient::feedDidEndRefresh);
        if (ask)
            collector()->feedClient()->refreshAll();
        if (!ended.wait(20000))
            return QStringLiteral("no refresh");
        // What a fetch reports is stored over the next turns.
        if (!QTest::qWaitFor([this] { return collector()->queuedEntryCount() == 0; }, 20000))
            return QStringLiteral("not stored");
        return ended.first().at(1).toString();
    }

    QList<NewsElementItem*> articles() { return ContextAdditions::fetchObjectsOf<NewsElementItem>(m_fixture->context(), {}); }

    NewsElementItem* article(const QString& guid)
    {
        return ContextAdditions::fetchObjectOf<NewsElementItem>(m_fixture->context(), store::Predicate::withFormat(QStringLiteral("internalId=%@"), guid));
    }

    void restartManager()
    {
        collectortest::endManager(m_manager);
        m_manager = collectortest::managerFor(m_fixture->diary());
        m_manager->start();
    }

private Q_SLOTS:
    void initTestCase()
    {
        collectortest::useCollectors<DaemonNewsDataCollector>({QStringLiteral("News")});
    }

    void init()
    {
        // No default feed: nothing leaves this machine.
        node()->setValue(QVariantList(), NewsElementConfigurationNode::urlsKey);
        m_server = std::make_unique<LocalHttpServer>();
        QVERIFY(m_server->isListening());
        m_path = QStringLiteral("/%1/feed.rss").arg(QString::fromLatin1(QTest::currentTestFunction()));
        m_fixture = std::make_unique<diarytest::DiaryFixture>();
        QVERIFY(m_fixture->save());
        m_manager = collectortest::managerFor(m_fixture->diary());
        m_manager->start();
        QVERIFY(collector() && collector()->feedClient());
    }

    void cleanup()
    {
        collectortest::endManager(m_manager);
        m_fixture.reset();
        m_server.reset();
    }

    void newChangedAndRemovedEntries()
    {
        m_server->put(m_path, rss({{QStringLiteral("a"), QStringLiteral("First"), monday}, {QStringLiteral("b"), QStringLiteral("Second"), tuesday}}));
        follow({m_server->url(m_path)});
        QCOMPARE(awaitRefresh(false), QString());
        QCOMPARE(articles().size(), 2);
        QCOMPARE(article(QStringLiteral("a"))->element()->day()->date(), DateAdditions::dateWithZeroTime(diaryDateOf(monday)));
        QCOMPARE(article(QStringLiteral("b"))->date(), diaryDateOf(tuesday));
        QCOMPARE(article(QStringLiteral("b"))->url(), QStringLiteral("https://example.org/b"));
        article(QStringLiteral("a"))->setImportState(7);
        article(QStringLiteral("b"))->setImportState(7);
        QVERIFY(m_fixture->save());

        // "a" changes its title, "b" leaves the feed, "c" comes.
        m_server->put(m_path, rss({{QStringLiteral("a"), QStringLiteral("First, corrected"), monday}, {QStringLiteral("c"), QStringLiteral("Third"), wednesday}}));
        QCOMPARE(awaitRefresh(), QString());
        QCOMPARE(articles().size(), 3);
        QCOMPARE(article(QStringLiteral("a"))->title(), QStringLiteral("First, corrected"));
        QCOMPARE(article(QStringLiteral("a"))->importState(), qint64(0));
        QCOMPARE(article(QStringLiteral("b"))->importState(), qint64(7));
        QCOMPARE(article(QStringLiteral("c"))->element()->day()->date(), DateAdditions::dateWithZeroTime(diaryDateOf(wednesday)));

        // The same feed again changes nothing.
        QSignalSpy added(collector()->feedClient(), &sources::FeedClient::didAddEntries);
        QSignalSpy updated(collector()->feedClient(), &sources::FeedClient::didUpdateEntries);
        QCOMPARE(awaitRefresh(), QString());
        QCOMPARE(added.size() + updated.size(), 0);
        QVERIFY(!m_fixture->context().hasChanges());
    }

    void anArticleMovedToAnotherDayIsStoredThereAndStaysOnTheFirst()
    {
        m_server->put(m_path, rss({{QStringLiteral("a"), QStringLiteral("First"), monday}}));
        follow({m_server->url(m_path)});
        QCOMPARE(awaitRefresh(false), QString());
        m_server->put(m_path, rss({{QStringLiteral("a"), QStringLiteral("First"), tuesday}}));
        QCOMPARE(awaitRefresh(), QString());
        QCOMPARE(articles().size(), 2);
    }

    void brokenHugeAndRefusedFeedsLoseNothing()
    {
        m_server->put(m_path, rss({{QStringLiteral("a"), QStringLiteral("First"), monday}}));
        follow({m_server->url(m_path)});
        QCOMPARE(awaitRefresh(false), QString());

        m_server->put(m_path, "<rss><channel><item><title>broken</item>");
        QVERIFY(awaitRefresh().contains(QStringLiteral("well-formed")));
        QByteArray huge = "<rss version=\"2.0\"><channel>";
        huge.append(sources::FeedParser::maximumDocumentSize + 1, ' ');
        m_server->put(m_path, huge + "</channel></rss>");
        QVERIFY(awaitRefresh().contains(QStringLiteral("larger than")));
        // Sent on only to http and https.
        m_server->redirect(m_path, "file:///etc/passwd");
        QVERIFY(!awaitRefresh().isEmpty());

        QCOMPARE(articles().size(), 1);
        QCOMPARE(article(QStringLiteral("a"))->title(), QStringLiteral("First"));
        QVERIFY(!m_fixture->context().hasChanges());
    }

    void aRedirectToAnotherWebAddressIsFollowed()
    {
        const QString moved = m_path + QStringLiteral(".moved");
        m_server->redirect(m_path, m_server->url(moved).toEncoded());
        m_server->put(moved, rss({{QStringLiteral("a"), QStringLiteral("First"), monday}}));
        follow({m_server->url(m_path)});
        QCOMPARE(awaitRefresh(false), QString());
        QCOMPARE(articles().size(), 1);
    }

    void aRestartTellsOnlyWhatIsNew()
    {
        m_server->put(m_path, rss({{QStringLiteral("a"), QStringLiteral("First"), monday}, {QStringLiteral("b"), QStringLiteral("Second"), tuesday}}));
        follow({m_server->url(m_path)});
        QCOMPARE(awaitRefresh(false), QString());
        // The user deleted an article; it must not come back.
        article(QStringLiteral("a"))->setUserDeleted(true);
        QVERIFY(m_fixture->save());

        m_server->put(m_path, rss({{QStringLiteral("a"), QStringLiteral("First"), monday}, {QStringLiteral("b"), QStringLiteral("Second"), tuesday},
                                   {QStringLiteral("c"), QStringLiteral("Third"), wednesday}}));
        restartManager();
        QSignalSpy added(collector()->feedClient(), &sources::FeedClient::didAddEntries);
        QCOMPARE(awaitRefresh(), QString());
        QCOMPARE(added.size(), 1);
        QCOMPARE(added.first().at(1).value<QList<sources::FeedEntry>>().size(), 1);
        QCOMPARE(articles().size(), 3);
        QVERIFY(article(QStringLiteral("a"))->userDeleted());
    }

    void theFeedsDateAdvancesOnlyWhenItsArticlesAreStored()
    {
        m_server->put(m_path, rss({{QStringLiteral("a"), QStringLiteral("First"), monday}}));
        const QString key = sources::FeedClient::identifierForURL(m_server->url(m_path));
        {
            const auto lock = m_fixture->holdWriteLock();
            follow({m_server->url(m_path)});
            QCOMPARE(awaitRefresh(false), QString());
        }
        QVERIFY(articles().isEmpty());
        QVERIFY(!node()->value(key).isValid());

        // The feed is fetched again at the next start, and what the diary lacks comes again.
        restartManager();
        QCOMPARE(awaitRefresh(false), QString());
        QCOMPARE(articles().size(), 1);
        QVERIFY(node()->value(key).toDateTime().isValid());
    }

    // An article that could not be stored is told again by the feed's next report, even when
    // that report brings others too and is stored.
    void aFailedReportComesAgainWithTheNextOne()
    {
        m_server->put(m_path, rss({{QStringLiteral("a"), QStringLiteral("First"), monday}}));
        {
            const auto lock = m_fixture->holdWriteLock();
            QSignalSpy handled(collector(), &DaemonNewsDataCollector::feedStored);
            follow({m_server->url(m_path)});
            QCOMPARE(awaitRefresh(false), QString());
            QCOMPARE(handled.count(), 1);
            QCOMPARE(handled.first().at(1).toBool(), false);
        }
        QVERIFY(articles().isEmpty());

        m_server->put(m_path, rss({{QStringLiteral("a"), QStringLiteral("First"), monday}, {QStringLiteral("b"), QStringLiteral("Second"), tuesday}}));
        QSignalSpy added(collector()->feedClient(), &sources::FeedClient::didAddEntries);
        QCOMPARE(awaitRefresh(), QString());
        QCOMPARE(added.count(), 1);
        QCOMPARE(added.first().at(1).value<QList<sources::FeedEntry>>().size(), 2);
        QCOMPARE(articles().size(), 2);
        QVERIFY(article(QStringLiteral("a")));
        QVERIFY(article(QStringLiteral("b")));
        QVERIFY(node()->value(sources::FeedClient::identifierForURL(m_server->url(m_path))).toDateTime().isValid());

        // Stored now, it is not told again.
        QCOMPARE(awaitRefresh(), QString());
        QCOMPARE(added.count(), 1);
    }

    // A large feed is stored ten articles per transaction, with the event loop running between:
    // a timer of the main thread keeps firing meanwhile, and the list of today grows in few
    // steps.
    void aLargeFeedIsStoredInSmallTurns()
    {
        QList<Article> many;
        for (int index = 0; index < 600; ++index)
            many.append({QStringLiteral("n%1").arg(index), QStringLiteral("News %1").arg(index), monday});
        m_server->put(m_path, rss(many));
        int ticks = 0;
        QTimer ticker;
        ticker.setInterval(0);
        QObject::connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
        ticker.start();
        QSignalSpy saves(&m_fixture->context(), &store::Context::didSave);
        follow({m_server->url(m_path)});
        QCOMPARE(awaitRefresh(false), QString());
        ticker.stop();
        QCOMPARE(articles().size(), 600);
        QVERIFY2(saves.count() >= 60, qPrintable(QString::number(saves.count())));
        QVERIFY2(ticks >= 60, qPrintable(QString::number(ticks)));
    }

    // What the client was handed just before it ends is in its database, however much it was:
    // a program that quits while it stores a feed loses none of its bookkeeping.
    void theClientWritesWhatItWasHandedBeforeItEnds()
    {
        const QString path = QDir(testsupport::homePath()).filePath(QStringLiteral("ending-client.sqlite"));
        const QUrl feed(QStringLiteral("https://example.org/ending.rss"));
        {
            sources::FeedClient client(path);
            QVERIFY(client.isOpen());
            QVERIFY(client.addFeed(feed));
            for (int batch = 0; batch < 200; ++batch) {
                QList<sources::FeedEntry> entries;
                for (int entry = 0; entry < 10; ++entry) {
                    sources::FeedEntry stored;
                    stored.identifier = QStringLiteral("e%1.%2").arg(batch).arg(entry);
                    stored.localDateUpdated = QDateTime::currentDateTimeUtc();
                    entries.append(stored);
                }
                client.entriesStored(feed, entries);
            }
            client.refreshSoon(feed);
        }
        foundation::Error error;
        const auto database = store::sqlite::Connection::open(path, store::sqlite::Connection::Mode::ReadOnly, &error);
        QVERIFY(database);
        store::sqlite::Statement entries = database->prepare(QStringLiteral("SELECT count(*) FROM entries"), &error);
        QCOMPARE(entries.step(), 100 /* SQLITE_ROW */);
        QCOMPARE(entries.int64(0), qint64(2000));
        sources::FeedClient again(path);
        QCOMPARE(again.feeds().size(), 1);
        QVERIFY(!again.feeds().first().lastRefresh.isValid());
        QVERIFY(again.feeds().first().localDateUpdated.isValid());
    }

    // Each failure of a fetch is told with its own reason, not with one of the feed read before.
    void eachFailureGivesItsOwnReason_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("redirect loop") << "loop" << "sent the request on";
        QTest::newRow("damaged compression") << "gzip" << "damaged";
        QTest::newRow("empty reply") << "empty" << "empty";
        QTest::newRow("redirect elsewhere") << "file" << "no http or https address";
    }

    void eachFailureGivesItsOwnReason()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        // A broken feed first, whose parse error must not be told again.
        const QString broken = m_path + QStringLiteral(".broken");
        m_server->put(broken, "<rss><channel><item><title>broken</item>");
        if (kind == QLatin1String("loop"))
            m_server->redirect(m_path, m_server->url(m_path).toEncoded());
        else if (kind == QLatin1String("gzip"))
        {
            m_server->put(m_path, "not gzip at all");
            m_server->setHeaders(m_path, "Content-Encoding: gzip\r\n");
        }
        else if (kind == QLatin1String("empty"))
            m_server->put(m_path, QByteArray());
        else
            m_server->redirect(m_path, "file:///etc/passwd");
        sources::FeedClient* client = collector()->feedClient();
        QSignalSpy ended(client, &sources::FeedClient::feedDidEndRefresh);
        follow({m_server->url(broken), m_server->url(m_path)});
        QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 2, 20000);
        QString brokenReason;
        QString failure;
        for (const QList<QVariant>& report : std::as_const(ended)) {
            const bool isBroken = report.at(0).value<sources::Feed>().url == m_server->url(broken);
            (isBroken ? brokenReason : failure) = report.at(1).toString();
        }
        QVERIFY2(brokenReason.contains(QStringLiteral("well-formed")), qPrintable(brokenReason));
        QVERIFY2(failure.contains(reason, Qt::CaseInsensitive), qPrintable(failure));
        // The broken feed's own words, after "the feed is no well-formed XML: ".
        const QString brokenDetail = brokenReason.section(QStringLiteral(": "), 1);
        QVERIFY(!brokenDetail.isEmpty());
        QVERIFY2(!failure.contains(brokenDetail) && !failure.endsWith(QLatin1Char(':')), qPrintable(failure));
        QVERIFY(articles().isEmpty());
    }

    void articlesBefore2009AreRefused()
    {
        m_server->put(m_path, rss({{QStringLiteral("old"), QStringLiteral("Old"), QStringLiteral("Wed, 31 Dec 2008 10:00:00 GMT")},
                                   {QStringLiteral("new"), QStringLiteral("New"), monday}}));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("the date .* is before .* -> that is not possible!!")));
        follow({m_server->url(m_path)});
        QCOMPARE(awaitRefresh(false), QString());
        QCOMPARE(articles().size(), 1);
        QVERIFY(article(QStringLiteral("new")));
    }

    void feedsLeaveWithTheirDateAndOnlyWebAddressesAreFollowed()
    {
        m_server->put(m_path, rss({{QStringLiteral("a"), QStringLiteral("First"), monday}}));
        follow({m_server->url(m_path)});
        QCOMPARE(awaitRefresh(false), QString());
        const QString key = sources::FeedClient::identifierForURL(m_server->url(m_path));
        QVERIFY(node()->value(key).isValid());

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("invalid url string 'file:///etc/passwd'")));
        follow({QUrl(QStringLiteral("file:///etc/passwd"))});
        QVERIFY(collector()->feedClient()->feeds().isEmpty());
        QVERIFY(!node()->value(key).isValid());
        QCOMPARE(articles().size(), 1);
    }
};

LORVENDALE_TEST_MAIN(NewsCollectorTest)
#include "tst_newscollector.moc"
