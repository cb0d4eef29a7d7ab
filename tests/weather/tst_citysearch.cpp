#include "support/TestEnvironment.h"

#include "MacOS/collectors/weather/WeatherCitySearch.h"

#include <QtTest>

using WeatherCitySearch::Place;
Q_DECLARE_METATYPE(QList<Place>)

// The weather service's place search: the request for a typed name, and the reply as places.
class CitySearchTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void asksForTheNameInAnyScript_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("query");
        QTest::newRow("umlaut") << QStringLiteral("Zürich") << QByteArray("name=Z%C3%BCrich&count=20&format=json");
        QTest::newRow("Cyrillic") << QStringLiteral("Москва") << QByteArray("name=%D0%9C%D0%BE%D1%81%D0%BA%D0%B2%D0%B0&count=20&format=json");
        QTest::newRow("Japanese") << QStringLiteral("東京") << QByteArray("name=%E6%9D%B1%E4%BA%AC&count=20&format=json");
        QTest::newRow("signs of the query stay in the name") << QStringLiteral(" St. John's & Co #1 ") << QByteArray("name=St.%20John%27s%20%26%20Co%20%231&count=20&format=json");
    }
    void asksForTheNameInAnyScript()
    {
        QFETCH(QString, typed);
        const QUrl url = WeatherCitySearch::requestURL(QUrl("https://geocoding.example.org/base/"), typed);
        QCOMPARE(url.host(), QStringLiteral("geocoding.example.org"));
        QCOMPARE(url.path(), QStringLiteral("/base/v1/search"));
        QTEST(url.query(QUrl::FullyEncoded).toLatin1(), "query");
    }

    void asksNothingWithoutNameOrWebAddress()
    {
        QVERIFY(!WeatherCitySearch::requestURL(QUrl("https://geocoding.example.org"), QStringLiteral("  ")).isValid());
        QVERIFY(!WeatherCitySearch::requestURL(QUrl("file:///tmp"), QStringLiteral("Berlin")).isValid());
    }

    void readsThePlaces_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QList<Place>>("places");
        QTest::newRow("no result") << QByteArray("{\"generationtime_ms\":0.4}") << QList<Place>{};
        QTest::newRow("empty results") << QByteArray("{\"results\":[]}") << QList<Place>{};
        QTest::newRow("several, in the service's order")
            << QByteArray("{\"results\":[{\"name\":\"Springfield\",\"latitude\":39.80172,\"longitude\":-89.64371,\"admin1\":\"Illinois\",\"country\":\"United States\"},"
                          "{\"name\":\"Springfield\",\"latitude\":37.21533,\"longitude\":-93.29824,\"admin1\":\"Missouri\",\"country\":\"United States\"},"
                          "{\"name\":\"Springfield\",\"latitude\":-43.3333,\"longitude\":172.0,\"country\":\"New Zealand\"}]}")
            << QList<Place>{{"Springfield", "Illinois, United States", "39.8017,-89.6437", 1},
                            {"Springfield", "Missouri, United States", "37.2153,-93.2982", 2},
                            {"Springfield", "New Zealand", "-43.3333,172.0000", 3}};
        QTest::newRow("names in other scripts")
            << QByteArray("{\"results\":[{\"name\":\"\xd0\x9c\xd0\xbe\xd1\x81\xd0\xba\xd0\xb2\xd0\xb0\",\"latitude\":55.75222,\"longitude\":37.61556,\"country\":\"\xd0\xa0\xd0\xbe\xd1\x81\xd1\x81\xd0\xb8\xd1\x8f\"},"
                          "{\"name\":\"\xe6\x9d\xb1\xe4\xba\xac\",\"latitude\":35.6895,\"longitude\":139.69171,\"admin1\":\"\xe6\x9d\xb1\xe4\xba\xac\",\"country\":\"\xe6\x97\xa5\xe6\x9c\xac\"}]}")
            << QList<Place>{{QStringLiteral("Москва"), QStringLiteral("Россия"), "55.7522,37.6156", 1},
                            {QStringLiteral("東京"), QStringLiteral("日本"), "35.6895,139.6917", 2}};
        QTest::newRow("entries without name or position, or off the globe, are skipped")
            << QByteArray("{\"results\":[{\"latitude\":1,\"longitude\":2},{\"name\":\"A\",\"latitude\":\"1\",\"longitude\":2},"
                          "{\"name\":\"B\",\"latitude\":91,\"longitude\":2},\"text\",{\"name\":\"C\",\"latitude\":1,\"longitude\":2}]}")
            << QList<Place>{{"C", "", "1.0000,2.0000", 5}};
    }
    void readsThePlaces()
    {
        QFETCH(QByteArray, reply);
        QString error;
        const std::optional<QList<Place>> places = WeatherCitySearch::parseReply(reply, &error);
        QVERIFY2(places, qPrintable(error));
        QTEST(*places, "places");
    }

    void refusesWhatIsNoListOfPlaces_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::newRow("no JSON") << QByteArray("<html>");
        QTest::newRow("the service's error") << QByteArray("{\"error\":true,\"reason\":\"bad\"}");
        QTest::newRow("results of another kind") << QByteArray("{\"results\":{}}");
        QTest::newRow("a list at the top") << QByteArray("[]");
        QTest::newRow("too large") << QByteArray(WeatherCitySearch::maximumReplySize + 1, ' ');
    }
    void refusesWhatIsNoListOfPlaces()
    {
        QFETCH(QByteArray, reply);
        QString error;
        QVERIFY(!WeatherCitySearch::parseReply(reply, &error));
        QVERIFY(!error.isEmpty());
    }

    void boundsTheListOfPlaces()
    {
        QByteArray reply = "{\"results\":[";
        for (int index = 0; index < 3 * WeatherCitySearch::maximumPlaces; ++index)
            reply += QByteArray(index ? "," : "") + "{\"name\":\"P\",\"latitude\":1,\"longitude\":1}";
        reply += "]}";
        const std::optional<QList<Place>> places = WeatherCitySearch::parseReply(reply);
        QVERIFY(places);
        QCOMPARE(places->size(), WeatherCitySearch::maximumPlaces);
    }
};

LORVENDALE_TEST_CORE_MAIN(CitySearchTest)
#include "tst_citysearch.moc"
