#include "support/LogWatch.h"
#include "support/TestEnvironment.h"

#include "collectors/CollectorTestSupport.h"
#include "feeds/LocalHttpServer.h"
#include "model/DiaryFixture.h"

#include "Core/configuration/ElementConfigurationNode.h"
#include "Core/dates/DateAdditions.h"
#include "Core/model/Day.h"
#include "Core/model/WeatherElement.h"
#include "Core/registry/ElementInfo.h"
#include "Core/store/ContextAdditions.h"
#include "MacOS/collectors/weather/WeatherDataCollector.h"
#include "MacOS/collectors/weather/WeatherForecast.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/sources/SourceSettings.h"

#include <QtTest>
#include <QUrlQuery>

namespace {

const QString forecastPath = QStringLiteral("/v1/forecast");
const QString berlin = QStringLiteral("52.52,13.41");

QByteArray forecast(const QByteArray& code, const QByteArray& high, const QByteArray& low)
{
    return "{\"latitude\":52.52,\"longitude\":13.41,\"timezone\":\"Europe/Berlin\",\"daily_units\":{\"time\":\"iso8601\",\"weather_code\":\"wmo code\"}, \"daily\":{\"time\":[\"2024-03-01\"],\"weather_code\":[" + code + "],\"temperature_2m_max\":[" + high + "],\"temperature_2m_min\":[" + low + "]}}";
}

// Counts what a fetcher tells.
struct CountingDelegate : WeatherFetcherDelegate {
    int failed = 0;
    int completed = 0;
    void fetchFailed() override { ++failed; }
    void fetchCompletedWithType(int, int, int) override { ++completed; }
    int answers() const { return failed + completed; }
};

} // namespace

// The weather collector asking a forecast service that a server on this machine stands in for.
class WeatherCollectorTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<diarytest::DiaryFixture> m_fixture;
    std::unique_ptr<DaemonDataCollectorManager> m_manager;
    LocalHttpServer m_server;

    static ConfigurationNode* node() { return ElementInfo::elementInfoForElementId(QStringLiteral("Weather"))->configuration(); }

    WeatherDataCollector* collector() const { return collectortest::collectorOf<WeatherDataCollector>(m_manager.get()); }

    WeatherElement* todaysWeather()
    {
        Day* today = m_fixture->diary()->dayWithDate(DateAdditions::currentDiaryDate(), false);
        return today ? today->weatherElement() : nullptr;
    }

    // Fetches now and waits until the fetch ended.
    bool fetchNow()
    {
        const int before = m_server.requests(forecastPath);
        collector()->fetch();
        if (!QTest::qWaitFor([&] { return m_server.requests(forecastPath) > before; }, 20000))
            return false;
        return QTest::qWaitFor([&] { return !collector()->isFetching(); }, 20000);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_server.isListening());
        foundation::UserDefaults& settings = sources::SourceSettings::defaults();
        settings.setValue(WeatherForecast::serviceAddressKey, m_server.url(QString()).toString());
        QVERIFY(settings.synchronize());
        collectortest::useCollectors<WeatherDataCollector>({QStringLiteral("Weather")});
    }

    void init()
    {
        node()->setValue(QVariant(), WeatherDataCollector::locationKey);
        m_server.put(forecastPath, forecast("61", "12.6", "3.4"), "application/json");
        m_fixture = std::make_unique<diarytest::DiaryFixture>();
        QVERIFY(m_fixture->save());
        m_manager = collectortest::managerFor(m_fixture->diary());
        m_manager->start();
        QVERIFY(collector());
    }

    void cleanup()
    {
        collectortest::endManager(m_manager);
        m_fixture.reset();
    }

    void withoutAPlaceNothingIsAsked()
    {
        const int before = m_server.totalRequests();
        collector()->fetch();
        QVERIFY(!collector()->isFetching());
        QCOMPARE(m_server.totalRequests(), before);
    }

    void aNewPlaceIsAskedAtOnceAndTodaysWeatherStored()
    {
        const int before = m_server.requests(forecastPath);
        node()->setValue(berlin, WeatherDataCollector::locationKey);
        QTRY_VERIFY_WITH_TIMEOUT(m_server.requests(forecastPath) > before, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(todaysWeather() && todaysWeather()->type() == 18, 20000);
        QCOMPARE(todaysWeather()->minTemp(), 3);
        QCOMPARE(todaysWeather()->maxTemp(), 13);
        QVERIFY(!m_fixture->context().hasChanges());
        const QUrlQuery query(QUrl(QString::fromUtf8(m_server.lastTarget())));
        QCOMPARE(query.queryItemValue(QStringLiteral("latitude")), QStringLiteral("52.5200"));
        QCOMPARE(query.queryItemValue(QStringLiteral("longitude")), QStringLiteral("13.4100"));
    }

    void theSameWeatherSavesNothingAndAChangeOnlyItsValue()
    {
        node()->setValue(berlin, WeatherDataCollector::locationKey);
        QTRY_VERIFY_WITH_TIMEOUT(todaysWeather() && todaysWeather()->type() == 18, 20000);
        todaysWeather()->setImportState(9);
        QVERIFY(m_fixture->save());

        QVERIFY(fetchNow());
        QCOMPARE(todaysWeather()->importState(), qint64(9));
        QVERIFY(!m_fixture->context().hasChanges());

        m_server.put(forecastPath, forecast("61", "15.2", "3.4"), "application/json");
        QVERIFY(fetchNow());
        QCOMPARE(todaysWeather()->maxTemp(), 15);
        QCOMPARE(todaysWeather()->minTemp(), 3);
        QCOMPARE(todaysWeather()->importState(), qint64(0));
    }

    void aReplyThatMissesAValueStoresNothing_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::newRow("no high") << forecast("61", "null", "3.4");
        QTest::newRow("no low") << QByteArray("{\"daily\":{\"time\":[\"2024-03-01\"],\"weather_code\":[61],\"temperature_2m_max\":[12.6]}}");
        QTest::newRow("unknown code") << forecast("42", "12.6", "3.4");
        QTest::newRow("a code that is no whole number") << forecast("61.5", "12.6", "3.4");
        QTest::newRow("a code beyond any number") << forecast("1e300", "12.6", "3.4");
        QTest::newRow("a heat of no planet") << forecast("61", "1e308", "3.4");
        QTest::newRow("a cold of no planet") << forecast("61", "12.6", "-273.15e10");
        QTest::newRow("no daily forecast") << QByteArray("{\"error\":true,\"reason\":\"Latitude must be in range\"}");
        QTest::newRow("no JSON") << QByteArray("<html>busy</html>");
        QTest::newRow("huge") << QByteArray(WeatherForecast::maximumReplySize + 10, ' ');
    }

    void aReplyThatMissesAValueStoresNothing()
    {
        QFETCH(QByteArray, reply);
        m_server.put(forecastPath, reply, "application/json");
        node()->setValue(berlin, WeatherDataCollector::locationKey);
        QVERIFY(QTest::qWaitFor([&] { return m_server.requests(forecastPath) > 0 && !collector()->isFetching(); }, 20000));
        QVERIFY(!todaysWeather());
        QVERIFY(!m_fixture->context().hasChanges());
    }

    void aPlaceThatIsNoPlaceFailsWithoutAsking()
    {
        CountingDelegate delegate;
        WeatherFetcher fetcher(&delegate);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("unable to create the url")));
        fetcher.startFetch(QStringLiteral("Berlin"), m_server.url(QString()));
        QCOMPARE(delegate.failed, 1);
        QVERIFY(!fetcher.isFetching());
        QVERIFY(!WeatherForecast::requestURL(QUrl(QStringLiteral("file:///tmp")), berlin).isValid());
        QVERIFY(!WeatherForecast::requestURL(m_server.url(QString()), QStringLiteral("95,10")).isValid());
    }

    void aDisposedFetcherTellsNothing()
    {
        CountingDelegate disposedDelegate;
        auto* disposed = new WeatherFetcher(&disposedDelegate, this);
        disposed->startFetch(berlin, m_server.url(QString()));
        disposed->dispose();
        QVERIFY(!disposed->isFetching());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("cannot start fetch because object is disposed")));
        disposed->startFetch(berlin, m_server.url(QString()));

        // A fetch that starts later and ends proves the first one's end has come and gone.
        CountingDelegate laterDelegate;
        WeatherFetcher later(&laterDelegate);
        later.startFetch(berlin, m_server.url(QString()));
        QTRY_COMPARE_WITH_TIMEOUT(laterDelegate.completed, 1, 20000);
        QCOMPARE(disposedDelegate.answers(), 0);
        disposed->deleteLater();
    }

    // A fetch that fails says why in the log; a service that never answers fails in its time,
    // before the next fetch is due.
    void aFailedFetchSaysWhy_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("said");
        QTest::newRow("no answer") << 0 << QStringLiteral("the weather could not be fetched: the weather service did not answer within 0.3 seconds");
        QTest::newRow("a server error") << 500 << QStringLiteral("the weather could not be fetched: ");
    }

    void aFailedFetchSaysWhy()
    {
        QFETCH(int, status);
        QFETCH(QString, said);
        if (status == 0)
            m_server.hold(forecastPath);
        else
            m_server.put(forecastPath, LocalHttpServer::Reply{status, "text/plain", "broken", {}});
        const auto release = qScopeGuard([this] { m_server.release(); });
        testsupport::LogWatch log(said);
        const int abandonedBefore = m_server.abandonedRequests();
        CountingDelegate delegate;
        WeatherFetcher fetcher(&delegate);
        fetcher.setAnswerTime(std::chrono::milliseconds(300));
        fetcher.startFetch(berlin, m_server.url(QString()));
        QTRY_COMPARE_WITH_TIMEOUT(delegate.failed, 1, 20000);
        QVERIFY(log.seen());
        QVERIFY(!fetcher.isFetching());
        QCOMPARE(delegate.completed, 0);
        // The request that got no answer was given up, not left open.
        if (status == 0)
            QTRY_COMPARE(m_server.abandonedRequests(), abandonedBefore + 1);
    }

    void theServiceCodesMapToTheDiarysWeatherTypes_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("type");
        QTest::newRow("clear") << 0 << 1;
        QTest::newRow("overcast") << 3 << 7;
        QTest::newRow("fog") << 45 << 11;
        QTest::newRow("rain") << 63 << 18;
        QTest::newRow("freezing rain") << 66 << 26;
        QTest::newRow("snow") << 75 << 22;
        QTest::newRow("thunderstorm") << 95 << 15;
        QTest::newRow("unknown") << 100 << WeatherForecast::missingValue;
    }

    void theServiceCodesMapToTheDiarysWeatherTypes()
    {
        QFETCH(int, code);
        QFETCH(int, type);
        QCOMPARE(WeatherForecast::weatherTypeForCode(code), type);
        if (type != WeatherForecast::missingValue)
            QVERIFY(WeatherElement::isValidWeatherType(type));
    }
};

LORVENDALE_TEST_MAIN(WeatherCollectorTest)
#include "tst_weathercollector.moc"
