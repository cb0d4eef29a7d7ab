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
#include "platform/sources/FeedClient.h"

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

    // Waits for the next fetch of the feed to end; the reason when it failed.
    QString awaitRefresh(bool ask = true)
    {
        QSignalSpy ended(collector()->feedClient(), &sources::FeedClient::feedDidEndRefresh);
        if (ask)
            collector()->feedClient()->refreshAll();
        if (!ended.wait(20000))
            return QStringLiteral("no refresh");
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

        // The next start brings what the client keeps and the diary lacks.
        restartManager();
        QCOMPARE(articles().size(), 1);
        QVERIFY(node()->value(key).toDateTime().isValid());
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
