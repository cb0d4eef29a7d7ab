#include "support/TestEnvironment.h"

#include "platform/sources/FeedDiscovery.h"

#include <QtTest>

namespace FeedDiscovery = sources::FeedDiscovery;
using sources::AnnouncedFeed;

Q_DECLARE_METATYPE(QList<AnnouncedFeed>)

// The reader of a web page's feed links and of the header that says what a reply is.
class FeedDiscoveryTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsTheContentType_data()
    {
        QTest::addColumn<QByteArray>("header");
        QTest::addColumn<QString>("mediaType");
        QTest::addColumn<QString>("charset");
        QTest::newRow("type alone") << QByteArray("text/html") << "text/html" << "";
        QTest::newRow("charset") << QByteArray("text/html; charset=ISO-8859-1") << "text/html" << "ISO-8859-1";
        QTest::newRow("quoted charset, any case") << QByteArray("Text/HTML; CharSet=\"ISO-8859-1\"") << "text/html" << "ISO-8859-1";
        QTest::newRow("more parameters") << QByteArray("application/rss+xml;charset=utf-8; q=1") << "application/rss+xml" << "utf-8";
        QTest::newRow("other parameter only") << QByteArray("text/xml; boundary=x") << "text/xml" << "";
    }
    void readsTheContentType()
    {
        QFETCH(QByteArray, header);
        const std::optional<sources::ContentType> type = FeedDiscovery::parseContentType(header);
        QVERIFY(type);
        QTEST(type->mediaType, "mediaType");
        QTEST(type->charset, "charset");
        QVERIFY(!FeedDiscovery::parseContentType("  "));
    }

    void findsTheFeedsOfAPage_data()
    {
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<QString>("charset");
        QTest::addColumn<QList<AnnouncedFeed>>("feeds");
        const QUrl base(QStringLiteral("http://example.org/blog/index.html"));
        QTest::newRow("atom first, then rss, resolved against the page")
            << QByteArray("<html><head><link rel=alternate type=\"application/rss+xml\" title=\"Posts (RSS)\" href=\"feed.rss\">"
                          "<link rel=alternate type=\"application/atom+xml\" title=\"Posts (Atom)\" href=\"/atom.xml\"></head><body></body></html>")
            << QString() << QList<AnnouncedFeed>{{"Posts (Atom)", QUrl("http://example.org/atom.xml")}, {"Posts (RSS)", QUrl("http://example.org/blog/feed.rss")}};
        QTest::newRow("unclosed markup, as pages are") << QByteArray("<title>x</title><link type=application/rss+xml title=News href=../news.rss><p>text")
                                                  << QString() << QList<AnnouncedFeed>{{"News", QUrl("http://example.org/news.rss")}};
        QTest::newRow("no link") << QByteArray("<html><head><title>Home</title><link rel=stylesheet href=a.css></head></html>") << QString()
                                 << QList<AnnouncedFeed>{};
        QTest::newRow("links of the body do not count") << QByteArray("<html><head></head><body><link type=application/rss+xml href=x.rss></body></html>")
                                                        << QString() << QList<AnnouncedFeed>{};
        QTest::newRow("other schemes and empty addresses are skipped; no title: the address")
            << QByteArray("<html><head><link type=application/rss+xml title=Bad href=\"javascript:alert(1)\">"
                          "<link type=application/rss+xml title=Empty href=\"\"><link type=application/atom+xml href=\"https://feeds.example.net/a\"></head></html>")
            << QString() << QList<AnnouncedFeed>{{"https://feeds.example.net/a", QUrl("https://feeds.example.net/a")}};
        QTest::newRow("the charset of the header decodes the page")
            << QByteArray("<html><head><link type=application/rss+xml title=\"Z\xfcrich\" href=z.rss></head></html>") << QStringLiteral("ISO-8859-1")
            << QList<AnnouncedFeed>{{QStringLiteral("Zürich"), QUrl("http://example.org/blog/z.rss")}};
        QTest::newRow("an unknown charset reads the bytes as they come")
            << QByteArray("<html><head><link type=application/rss+xml title=Plain href=p.rss></head></html>") << QStringLiteral("x-no-such-charset")
            << QList<AnnouncedFeed>{{"Plain", QUrl("http://example.org/blog/p.rss")}};
    }
    void findsTheFeedsOfAPage()
    {
        QFETCH(QByteArray, page);
        QFETCH(QString, charset);
        QString error;
        const std::optional<QList<AnnouncedFeed>> found = FeedDiscovery::announcedFeeds(page, charset, QUrl("http://example.org/blog/index.html"), &error);
        QVERIFY2(found, qPrintable(error));
        QTEST(*found, "feeds");
    }

    void refusesWhatIsNoPage()
    {
        QString error;
        QVERIFY(!FeedDiscovery::announcedFeeds(QByteArray(), QString(), QUrl("http://example.org/"), &error));
        QVERIFY(!error.isEmpty());
        error.clear();
        QVERIFY(!FeedDiscovery::announcedFeeds(QByteArray(FeedDiscovery::maximumPageSize + 1, 'a'), QString(), QUrl("http://example.org/"), &error));
        QVERIFY(!error.isEmpty());
    }

    void boundsTheLinksOfOneHead()
    {
        QByteArray page = "<html><head>";
        for (int index = 0; index < 2 * FeedDiscovery::maximumFeeds; ++index)
            page += "<link type=application/rss+xml title=F" + QByteArray::number(index) + " href=f" + QByteArray::number(index) + ".rss>";
        page += "</head></html>";
        const std::optional<QList<AnnouncedFeed>> found = FeedDiscovery::announcedFeeds(page, QString(), QUrl("http://example.org/"));
        QVERIFY(found);
        QCOMPARE(found->size(), FeedDiscovery::maximumFeeds);
    }
};

LORVENDALE_TEST_CORE_MAIN(FeedDiscoveryTest)
#include "tst_feeddiscovery.moc"
