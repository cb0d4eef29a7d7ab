#include "../feeds/LocalHttpServer.h"
#include "support/TestEnvironment.h"

#include "Core/elementsettings/NewsElementConfigurationNode.h"
#include "Core/registry/ElementInfo.h"
#include "MacOS/preferences/kinds/NewsConfigurationItem.h"
#include "MacOS/preferences/kinds/NewsConfigurationViewController.h"
#include "MacOS/shell/dispose/DisposeCenter.h"
#include "platform/appkit/Beep.h"

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QtTest>

namespace {

const QByteArray twoFeedsPage = "<!DOCTYPE html><html><head><title>Blog</title>"
                                "<link rel=\"alternate\" type=\"application/rss+xml\" title=\"Blog (RSS)\" href=\"feeds/blog.rss\">"
                                "<link rel=\"alternate\" type=\"application/atom+xml\" title=\"Blog (Atom)\" href=\"/atom.xml\">"
                                "</head><body><p>Hello</p></body></html>";
const QByteArray rssFeed = "<?xml version=\"1.0\"?><rss version=\"2.0\"><channel><title>Local News</title>"
                           "<item><title>One</title><guid>1</guid></item></channel></rss>";

QVariantMap entry(const QString& url, const QString& actualURL = {})
{
    QVariantMap map{{NewsElementConfigurationNode::urlKey, url}};
    if (!actualURL.isEmpty())
        map.insert(NewsElementConfigurationNode::actualUrlKey, actualURL);
    return map;
}

} // namespace

// The news settings: each row checks its address over HTTP (a server of the test's own), takes a
// feed as it is and finds the feeds a page announces; the list goes back to the settings.
class NewsConfigurationTest : public QObject {
    Q_OBJECT

    LocalHttpServer m_server;
    QNetworkAccessManager m_network;
    int m_beeps = 0;

    ConfigurationNode* newsNode() const { return ElementInfo::elementInfoForElementId(QStringLiteral("News"))->configuration(); }
    QString address(const QString& path) const { return m_server.url(path).toString(); }

    std::unique_ptr<NewsConfigurationViewController> makeView()
    {
        auto view = std::make_unique<NewsConfigurationViewController>();
        if (!view->initWithConfiguration(newsNode(), nullptr))
            return nullptr;
        view->view();
        return view;
    }

    static bool checkEnded(const NewsConfigurationItem& item) { return !item.isChecking(); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_server.isListening());
        appkit::setBeepHandler([this] { ++m_beeps; });
        m_server.put(QStringLiteral("/blog/"), twoFeedsPage, "text/html; charset=utf-8");
        m_server.put(QStringLiteral("/feed.rss"), rssFeed, "application/rss+xml");
        m_server.put(QStringLiteral("/plain/"), "<html><head><title>No feeds</title></head><body>x</body></html>", "text/html");
        m_server.put(QStringLiteral("/broken/"), QByteArray("\x00\x01\x02", 3), "text/html");
        m_server.put(QStringLiteral("/picture.png"), "\x89PNG", "image/png");
        m_server.put(QStringLiteral("/bad.xml"), "<rss><channel><item>", "application/xml");
        m_server.put(QStringLiteral("/latin/"), "<html><head><link type=\"application/rss+xml\" title=\"Z\xfcrich\" href=\"z.rss\"></head></html>",
                     "text/html; charset=\"ISO-8859-1\"");
        m_server.put(QStringLiteral("/moved/to/"), "<html><head><link type=\"application/rss+xml\" title=\"Moved\" href=\"here.rss\"></head></html>",
                     "text/html");
        m_server.redirect(QStringLiteral("/old/"), m_server.url(QStringLiteral("/moved/to/")).toString().toUtf8());
        m_server.redirect(QStringLiteral("/elsewhere/"), "file:///etc/passwd");
    }

    void cleanupTestCase() { appkit::setBeepHandler({}); }

    void formsTheAddressToRequest_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QUrl>("requested");
        QTest::newRow("bare host") << "example.org" << QUrl("http://example.org");
        QTest::newRow("host and path") << "example.org/news" << QUrl("http://example.org/news");
        QTest::newRow("feed scheme") << "feed://example.org/rss.xml" << QUrl("http://example.org/rss.xml");
        QTest::newRow("https as typed") << "https://example.org/atom" << QUrl("https://example.org/atom");
        QTest::newRow("blanks around") << "  example.org " << QUrl("http://example.org");
        QTest::newRow("nothing") << "" << QUrl();
    }
    void formsTheAddressToRequest()
    {
        QFETCH(QString, typed);
        QTEST(NewsConfigurationItem::requestAddress(typed), "requested");
    }

    void checksTheAddress_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("state");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QString>("actualPath");
        QTest::newRow("a page with an Atom and an RSS feed") << "/blog/" << NewsConfigurationItem::feedFound
                                                             << QStringList{"Blog (Atom)", "Blog (RSS)"} << "/atom.xml";
        QTest::newRow("a feed itself") << "/feed.rss" << NewsConfigurationItem::feedFound << QStringList{"Local News"} << "/feed.rss";
        QTest::newRow("a redirected page resolves against the final address") << "/old/" << NewsConfigurationItem::feedFound << QStringList{"Moved"}
                                                                                << "/moved/to/here.rss";
        QTest::newRow("a Latin-1 page") << "/latin/" << NewsConfigurationItem::feedFound << QStringList{QStringLiteral("Zürich")} << "/latin/z.rss";
        QTest::newRow("a page that links no feed") << "/plain/" << NewsConfigurationItem::checkFailed << QStringList{} << "";
        QTest::newRow("a broken page") << "/broken/" << NewsConfigurationItem::checkFailed << QStringList{} << "";
        QTest::newRow("a broken feed") << "/bad.xml" << NewsConfigurationItem::checkFailed << QStringList{} << "";
        QTest::newRow("neither page nor feed") << "/picture.png" << NewsConfigurationItem::checkFailed << QStringList{} << "";
        QTest::newRow("not found") << "/missing/" << NewsConfigurationItem::checkFailed << QStringList{} << "";
        QTest::newRow("a redirect to another scheme") << "/elsewhere/" << NewsConfigurationItem::checkFailed << QStringList{} << "";
    }
    void checksTheAddress()
    {
        QFETCH(QString, path);
        QFETCH(QString, actualPath);
        NewsConfigurationItem item(entry(address(path)), &m_network);
        QVERIFY(item.isChecking());
        QTRY_VERIFY(checkEnded(item));
        QTEST(item.state(), "state");
        QTEST(item.possibleFeeds(), "titles");
        QCOMPARE(item.feedInfo().value(NewsElementConfigurationNode::actualUrlKey).toString(), actualPath.isEmpty() ? QString() : address(actualPath));
        QCOMPARE(item.feedInfo().value(NewsElementConfigurationNode::urlKey).toString(), address(path));
    }

    void keepsTheFeedChosenBefore()
    {
        NewsConfigurationItem item(entry(address(QStringLiteral("/blog/")), address(QStringLiteral("/blog/feeds/blog.rss"))), &m_network);
        QTRY_VERIFY(checkEnded(item));
        QCOMPARE(item.currentFeed(), QStringLiteral("Blog (RSS)"));
        QCOMPARE(item.feedInfo().value(NewsElementConfigurationNode::actualUrlKey).toString(), address(QStringLiteral("/blog/feeds/blog.rss")));
        // Choosing the other one stores its address; a title that is none of them removes it.
        item.setCurrentFeed(QStringLiteral("Blog (Atom)"));
        QCOMPARE(item.feedInfo().value(NewsElementConfigurationNode::actualUrlKey).toString(), address(QStringLiteral("/atom.xml")));
        item.setCurrentFeed(QStringLiteral("Other"));
        QVERIFY(!item.feedInfo().contains(NewsElementConfigurationNode::actualUrlKey));
    }

    void fetchesOnlyWebAddresses()
    {
        const int before = m_server.totalRequests();
        NewsConfigurationItem item(entry(QStringLiteral("ftp://127.0.0.1/feed")), &m_network);
        QCOMPARE(item.state(), NewsConfigurationItem::checkFailed);
        NewsConfigurationItem local(entry(QStringLiteral("file:///etc/passwd")), &m_network);
        QCOMPARE(local.state(), NewsConfigurationItem::checkFailed);
        QCOMPARE(m_server.totalRequests(), before);
    }

    void spinsWhileTheCheckRuns()
    {
        m_server.hold(QStringLiteral("/slow/"));
        NewsConfigurationItem item(entry(address(QStringLiteral("/slow/"))), &m_network);
        QCOMPARE(item.state(), -1);
        QTRY_VERIFY(item.state() <= -12);
        // Ten phases, repeating.
        QSet<qint64> phases;
        for (int state = -1; state >= -10; --state)
            phases.insert(NewsConfigurationItemStateValueTransformer::transformedValue(state).cacheKey());
        QCOMPARE(phases.size(), 10);
        QCOMPARE(NewsConfigurationItemStateValueTransformer::transformedValue(-11).cacheKey(),
                 NewsConfigurationItemStateValueTransformer::transformedValue(-1).cacheKey());
        QVERIFY(NewsConfigurationItemStateValueTransformer::transformedValue(0).isNull());
        QVERIFY(!NewsConfigurationItemStateValueTransformer::transformedValue(1).isNull());
        QVERIFY(!NewsConfigurationItemStateValueTransformer::transformedValue(2).isNull());
        item.dispose();
        m_server.release();
    }

    void removingARowEndsItsCheck()
    {
        newsNode()->setValue(QVariantList{entry(address(QStringLiteral("/held/")))}, NewsElementConfigurationNode::urlsKey);
        m_server.hold(QStringLiteral("/held/"));
        const int abandoned = m_server.abandonedRequests();
        std::unique_ptr<NewsConfigurationViewController> view = makeView();
        QVERIFY(view);
        QCOMPARE(view->items().size(), 1);
        QTRY_COMPARE(m_server.requests(QStringLiteral("/held/")), 1);
        const int beeps = m_beeps;
        view->remove();
        QCOMPARE(m_beeps, beeps + 1); // nothing selected
        view->tableView()->selectRow(0);
        QVERIFY(view->removeButtonBarItem()->enabled());
        view->remove();
        QVERIFY(view->items().isEmpty());
        QTRY_COMPARE(m_server.abandonedRequests(), abandoned + 1);
        m_server.release();
        DisposeCenter::sharedCenter().dispose(view.get());
    }

    void theListGoesBackHoweverTheViewCloses_data()
    {
        QTest::addColumn<bool>("throughWillClose");
        QTest::newRow("close button") << true;
        QTest::newRow("gone without asking") << false;
    }
    void theListGoesBackHoweverTheViewCloses()
    {
        QFETCH(bool, throughWillClose);
        newsNode()->setValue(QVariantList{entry(address(QStringLiteral("/feed.rss")))}, NewsElementConfigurationNode::urlsKey);
        std::unique_ptr<NewsConfigurationViewController> view = makeView();
        QVERIFY(view);
        QTRY_COMPARE(view->items().first()->state(), NewsConfigurationItem::feedFound);
        QCOMPARE(view->feedPopUp(0)->currentText(), QStringLiteral("Local News"));

        view->add();
        QCOMPARE(view->items().size(), 2);
        QCOMPARE(view->items().last()->state(), NewsConfigurationItem::noAddress);
        // Typed, and not yet confirmed when the view goes.
        view->addressField(1)->setText(address(QStringLiteral("/blog/")));
        if (throughWillClose)
            QVERIFY(view->willClose());
        DisposeCenter::sharedCenter().dispose(view.get());

        const QVariantList stored = newsNode()->value(NewsElementConfigurationNode::urlsKey).toList();
        QCOMPARE(stored.size(), 2);
        QCOMPARE(stored.at(0).toMap(), entry(address(QStringLiteral("/feed.rss")), address(QStringLiteral("/feed.rss"))));
        QCOMPARE(stored.at(1).toMap().value(NewsElementConfigurationNode::urlKey).toString(), address(QStringLiteral("/blog/")));
    }

    void theDefaultFeedIsTheDistributionsNews()
    {
        const QVariantMap feed = NewsElementConfigurationNode::defaultFeed();
        QCOMPARE(QUrl(feed.value(NewsElementConfigurationNode::actualUrlKey).toString()).host(), QStringLiteral("www.debian.org"));
        QCOMPARE(QUrl(feed.value(NewsElementConfigurationNode::actualUrlKey).toString()).scheme(), QStringLiteral("https"));
        // Shown and checked like any other row; the check goes to a stand-in of the internet.
        LocalHttpServer internet;
        QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), quint16(internet.url({}).port())));
        newsNode()->setValue(QVariantList{feed}, NewsElementConfigurationNode::urlsKey);
        std::unique_ptr<NewsConfigurationViewController> view = makeView();
        QVERIFY(view);
        QCOMPARE(view->addressField(0)->text(), feed.value(NewsElementConfigurationNode::urlKey).toString());
        QTRY_VERIFY(checkEnded(*view->items().first()));
        QCOMPARE(internet.totalRequests(), 1);
        QVERIFY(internet.lastTarget().contains("www.debian.org"));
        DisposeCenter::sharedCenter().dispose(view.get());
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        // The failed check leaves the feed's address as it was.
        QCOMPARE(newsNode()->value(NewsElementConfigurationNode::urlsKey).toList(), QVariantList{feed});
    }
};

LORVENDALE_TEST_MAIN(NewsConfigurationTest)
#include "tst_newsconfiguration.moc"
