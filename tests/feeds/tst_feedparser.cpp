#include "support/TestEnvironment.h"

#include "platform/sources/FeedParser.h"

#include <QtTest>

using sources::FeedData;
namespace FeedParser = sources::FeedParser;

// The kinds of feeds, and documents that are no feeds.
class FeedParserTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsEachKindOfFeed_data()
    {
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("link");
        QTest::addColumn<QDateTime>("date");
        const QDateTime noon(QDate(2023, 6, 10), QTime(12, 0), Qt::UTC);
        QTest::newRow("RSS 2.0") << QByteArray("<?xml version=\"1.0\"?><rss version=\"2.0\"><channel><title>T</title> <item><title>First  news</title><link>https://example.org/1</link><guid isPermaLink=\"false\">id-1</guid> <pubDate>Sat, 10 Jun 2023 14:00:00 +0200</pubDate></item></channel></rss>")
                                 << "id-1" << "First news" << "https://example.org/1" << noon;
        QTest::newRow("RSS 0.91 without guid") << QByteArray("<?xml version=\"1.0\"?> <!DOCTYPE rss PUBLIC \"-//Netscape Communications//DTD RSS 0.91//EN\" \"http://my.netscape.com/publish/formats/rss-0.91.dtd\"> <rss version=\"0.91\"><channel><item><title>Old</title><link>http://example.org/old</link></item></channel></rss>")
                                               << "http://example.org/old" << "Old" << "http://example.org/old" << QDateTime();
        QTest::newRow("RSS 1.0") << QByteArray("<?xml version=\"1.0\"?> <rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\" xmlns=\"http://purl.org/rss/1.0/\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\"> <channel rdf:about=\"https://example.org/\"><title>T</title></channel> <item rdf:about=\"https://example.org/a\"><title>RDF item</title><link>https://example.org/a</link><dc:date>2023-06-10T12:00:00Z</dc:date></item> </rdf:RDF>") << "https://example.org/a" << "RDF item" << "https://example.org/a" << noon;
        QTest::newRow("Atom") << QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?><feed xmlns=\"http://www.w3.org/2005/Atom\"><title>T</title> <entry><id>urn:uuid:1</id><title>Atom entry</title><link rel=\"self\" href=\"https://example.org/self\"/> <link href=\"https://example.org/atom\"/><published>2020-01-01T00:00:00Z</published><updated>2023-06-10T14:00:00+02:00</updated></entry></feed>")
                              << "urn:uuid:1" << "Atom entry" << "https://example.org/atom" << noon;
        QTest::newRow("a link of another scheme is left out") << QByteArray("<rss version=\"2.0\"><channel><item><title>X</title> <link>javascript:alert(1)</link><guid>g</guid></item></channel></rss>") << "g" << "X" << "" << QDateTime();
    }

    void readsEachKindOfFeed()
    {
        QFETCH(QByteArray, document);
        QFETCH(QString, identifier);
        QFETCH(QString, title);
        QFETCH(QString, link);
        QFETCH(QDateTime, date);
        QString error;
        const std::optional<FeedData> feed = FeedParser::parse(document, &error);
        QVERIFY2(feed, qPrintable(error));
        QCOMPARE(feed->entries.size(), 1);
        QCOMPARE(feed->entries.first().identifier, identifier);
        QCOMPARE(feed->entries.first().title, title);
        QCOMPARE(feed->entries.first().alternateURL.toString(), link);
        QCOMPARE(feed->entries.first().date, date);
    }

    void refusesWhatIsNoFeed_data()
    {
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<QString>("reason");
        QTest::newRow("broken") << QByteArray("<rss><channel><item><title>x</item></rss>") << "no well-formed XML";
        QTest::newRow("empty") << QByteArray() << "no well-formed XML";
        QTest::newRow("HTML page") << QByteArray("<html><body>hello</body></html>") << "no RSS or Atom feed";
        QTest::newRow("entities") << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE rss [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]> <rss version=\"2.0\"><channel><item><title>&b;</title></item></channel></rss>") << "declares entities";
        QTest::newRow("external entity") << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE rss [<!ENTITY x SYSTEM \"file:///etc/passwd\">]> <rss version=\"2.0\"><channel><item><title>&x;</title></item></channel></rss>") << "declares entities";
        QByteArray huge = "<rss version=\"2.0\"><channel>";
        while (huge.size() <= FeedParser::maximumDocumentSize)
            huge += "<item><title>padding padding padding padding padding padding</title></item>";
        QTest::newRow("huge") << (huge + "</channel></rss>") << "larger than";
    }

    void refusesWhatIsNoFeed()
    {
        QFETCH(QByteArray, document);
        QFETCH(QString, reason);
        QString error;
        QVERIFY(!FeedParser::parse(document, &error));
        QVERIFY2(error.contains(reason), qPrintable(error));
    }

    void datesAsFeedsWriteThem_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("moment");
        const QDateTime moment(QDate(2023, 6, 10), QTime(12, 30, 5), Qt::UTC);
        QTest::newRow("RFC 822 GMT") << "Sat, 10 Jun 2023 12:30:05 GMT" << moment;
        QTest::newRow("RFC 822 offset, no weekday") << "10 Jun 2023 08:30:05 -0400" << moment;
        QTest::newRow("RFC 822 named zone") << "Sat, 10 Jun 2023 05:30:05 PDT" << moment;
        QTest::newRow("ISO with Z") << "2023-06-10T12:30:05Z" << moment;
        QTest::newRow("ISO with offset") << "2023-06-10T14:30:05+02:00" << moment;
        QTest::newRow("garbage") << "yesterday" << QDateTime();
    }

    void datesAsFeedsWriteThem()
    {
        QFETCH(QString, text);
        QFETCH(QDateTime, moment);
        QCOMPARE(FeedParser::parseDate(text), moment);
    }

    // Atom says how a title is written: as text, as escaped HTML or as XHTML markup. Each
    // reads as the plain text a reader sees.
    void atomTitlesReadAsPlainTextByTheirType_data()
    {
        QTest::addColumn<QByteArray>("title");
        QTest::addColumn<QString>("text");
        QTest::newRow("text") << QByteArray("<title>Fish &amp; chips &lt;b&gt;</title>") << QStringLiteral("Fish & chips <b>");
        QTest::newRow("text, said so") << QByteArray("<title type=\"text\">  1 &lt; 2 </title>") << QStringLiteral("1 < 2");
        QTest::newRow("html") << QByteArray("<title type=\"html\">Why we moved to &lt;b&gt;UTF-8&lt;/b&gt;</title>") << QStringLiteral("Why we moved to UTF-8");
        QTest::newRow("html entities") << QByteArray("<title type=\"html\">It&amp;#8217;s &amp;amp; &amp;eacute;t&amp;eacute;&amp;nbsp;done</title>")
                                       << QStringLiteral("It\u2019s & \u00e9t\u00e9 done");
        QTest::newRow("html in CDATA") << QByteArray("<title type=\"html\"><![CDATA[A <i>b</i> &amp; c]]></title>") << QStringLiteral("A b & c");
        QTest::newRow("html with a script") << QByteArray("<title type=\"html\">&lt;script&gt;alert(1)&lt;/script&gt;Safe&lt;style&gt;b{}&lt;/style&gt;</title>")
                                            << QStringLiteral("Safe");
        QTest::newRow("html, upper case") << QByteArray("<title type=\"HTML\">&lt;B&gt;Bold&lt;/B&gt;</title>") << QStringLiteral("Bold");
        QTest::newRow("xhtml") << QByteArray("<title type=\"xhtml\"><div xmlns=\"http://www.w3.org/1999/xhtml\">It&#8217;s <b>UTF-8</b>, &lt;really&gt;</div></title>")
                               << QStringLiteral("It\u2019s UTF-8, <really>");
        QTest::newRow("xhtml blocks") << QByteArray("<title type=\"xhtml\"><div xmlns=\"http://www.w3.org/1999/xhtml\"><p>One</p><p>Two<br/>Three</p></div></title>")
                                      << QStringLiteral("One Two Three");
    }

    void atomTitlesReadAsPlainTextByTheirType()
    {
        QFETCH(QByteArray, title);
        QFETCH(QString, text);
        const QByteArray document = "<?xml version=\"1.0\"?><feed xmlns=\"http://www.w3.org/2005/Atom\">" + title + "<entry><id>e</id>" + title + "</entry></feed>";
        QString error;
        const std::optional<FeedData> feed = FeedParser::parse(document, &error);
        QVERIFY2(feed, qPrintable(error));
        QCOMPARE(feed->title, text);
        QCOMPARE(feed->entries.size(), 1);
        QCOMPARE(feed->entries.first().title, text);
    }

    // Every document that is refused is refused for its own reason, never for one that the
    // document read before it left behind.
    void eachRefusalGivesItsOwnReason()
    {
        QString first;
        QVERIFY(!FeedParser::parse("<rss><channel><item><title>x</item></channel></rss>", &first));
        QVERIFY2(first.contains(QStringLiteral("no well-formed XML")) && first.contains(QStringLiteral("line 1")), qPrintable(first));
        const QList<QByteArray> others{QByteArray(), QByteArray("   \n"), QByteArray("<?xml version=\"1.0\"?>"), QByteArray("<rss><channel>"),
                                       QByteArray("<html><body>hello</body></html>")};
        for (const QByteArray& document : others) {
            QString reason;
            QVERIFY(!FeedParser::parse(document, &reason));
            QVERIFY2(!reason.isEmpty() && reason != first, qPrintable(reason));
        }
    }

    // A feed of many entries is read whole, entry by entry.
    void aLargeFeedIsReadWhole()
    {
        QByteArray document = "<?xml version=\"1.0\"?><rss version=\"2.0\"><channel><title>Many</title>";
        for (int item = 0; item < 20000; ++item)
            document += "<item><guid>g" + QByteArray::number(item) + "</guid><title>Item " + QByteArray::number(item) + "</title></item>";
        document += "</channel></rss>";
        QString error;
        const std::optional<FeedData> feed = FeedParser::parse(document, &error);
        QVERIFY2(feed, qPrintable(error));
        QCOMPARE(feed->entries.size(), 20000);
        QCOMPARE(feed->entries.last().title, QStringLiteral("Item 19999"));
        // Broken at its very end: refused whole, as no part of a broken document is trusted.
        document.chop(QByteArrayLiteral("</channel></rss>").size());
        QVERIFY(!FeedParser::parse(document + "</rss>", &error));
        QVERIFY2(error.contains(QStringLiteral("no well-formed XML")), qPrintable(error));
    }
};

LORVENDALE_TEST_CORE_MAIN(FeedParserTest)
#include "tst_feedparser.moc"
