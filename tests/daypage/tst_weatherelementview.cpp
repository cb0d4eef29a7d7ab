#include "DayPageFixture.h"
#include "feeds/LocalHttpServer.h"
#include "support/TestEnvironment.h"

#include "Core/dates/DateAdditions.h"
#include "Core/elementsettings/WeatherElementConfigurationNode.h"
#include "Core/model/Day.h"
#include "Core/model/Diary.h"
#include "Core/model/WeatherElement.h"
#include "Core/registry/ElementInfo.h"
#include "MacOS/collectors/days/CurrentDayDetector.h"
#include "MacOS/collectors/weather/WeatherDataCollector.h"
#include "MacOS/collectors/weather/WeatherForecast.h"
#include "MacOS/daypage/elements/ElementContainerViewController.h"
#include "MacOS/daypage/page/DayViewController.h"
#include "MacOS/daypage/weather/WeatherElementViewController.h"
#include "MacOS/diagrams/weather/WeatherValueTransformers.h"
#include "MacOS/shell/controls/AutoHeightTextField.h"
#include "MacOS/shell/dispose/DisposeCenter.h"
#include "platform/appkit/Sheet.h"
#include "platform/appkit/Window.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/objectstore/Context.h"
#include "platform/sources/SourceSettings.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>

using daypagetest::DayPageFixture;
using daypagetest::day;

namespace {

const QString forecastPath = QStringLiteral("/v1/forecast");
const QString berlin = QStringLiteral("52.52,13.41");

QByteArray forecast(const QByteArray& code, const QByteArray& high, const QByteArray& low)
{
    return "{\"daily\":{\"time\":[\"2024-03-01\"],\"weather_code\":[" + code + "],\"temperature_2m_max\":[" + high
        + "],\"temperature_2m_min\":[" + low + "]}}";
}

WeatherElementConfigurationNode* weatherSettings()
{
    return qobject_cast<WeatherElementConfigurationNode*>(ElementInfo::elementInfoForElementClass(&WeatherElement::staticEntityClass())->configuration());
}

WeatherElementViewController* weatherViewOf(const DayViewController& page)
{
    for (ElementContainerViewController* box : page.elementBoxes()) {
        if (auto* view = qobject_cast<WeatherElementViewController*>(box->elementViewController()))
            return view;
    }
    return nullptr;
}

// A clock that stands where the test puts it.
struct SettableClock {
    std::shared_ptr<QDateTime> now = std::make_shared<QDateTime>();
    DiaryClock clock() const
    {
        return DiaryClock([now = now] { return *now; });
    }
};

// The message of the sheet on the window, and the sheet ended by its last button.
QString sheetMessage(QWidget* window)
{
    QWidget* sheet = appkit::attachedSheet(window);
    auto* message = sheet ? sheet->findChild<AutoHeightTextField*>() : nullptr;
    return message ? message->text() : QString();
}

QStringList sheetButtons(QWidget* window)
{
    QStringList titles;
    if (QWidget* sheet = appkit::attachedSheet(window)) {
        for (QPushButton* button : sheet->findChildren<QPushButton*>())
            titles.append(button->text());
    }
    return titles;
}

void endSheet(QWidget* window)
{
    if (QWidget* sheet = appkit::attachedSheet(window)) {
        const QList<QPushButton*> buttons = sheet->findChildren<QPushButton*>();
        if (!buttons.isEmpty())
            buttons.last()->click();
    }
}

} // namespace

// The weather box of the day page: what it shows in either unit, when its fetch button shows
// and what it reads, and fetches from a stand-in of the forecast service on this machine.
class WeatherElementViewTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<DayPageFixture> m_fixture;
    LocalHttpServer m_server;

    std::unique_ptr<DayViewController> shownPage(const QDateTime& date)
    {
        std::unique_ptr<DayViewController> page = m_fixture->makePage(date);
        page->view()->show();
        if (!QTest::qWaitForWindowExposed(page->view()))
            qWarning("the page did not show");
        return page;
    }

    WeatherElement* weatherOf(const QDateTime& date) { return m_fixture->diary()->dayWithDate(date)->weatherElement(); }

    void storeWeather(const QDateTime& date, qint64 type, qint64 low, qint64 high)
    {
        WeatherElement* weather = weatherOf(date);
        weather->setType(type);
        weather->setMinTemp(low);
        weather->setMaxTemp(high);
        m_fixture->context().processPendingChanges();
    }

    static void dispose(std::unique_ptr<DayViewController>& page) { DisposeCenter::sharedCenter().disposeRef(&page); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_server.isListening());
        foundation::UserDefaults& settings = sources::SourceSettings::defaults();
        settings.setValue(WeatherForecast::serviceAddressKey, m_server.url(QString()).toString());
        QVERIFY(settings.synchronize());
        foundation::ClassRegistry& registry = foundation::ClassRegistry::shared();
        registry.registerClass<WeatherElementViewController>();
        registry.registerClass<DayViewController>();
        daypagetest::setLayout({QStringLiteral("Weather")});
    }

    void init()
    {
        m_fixture = std::make_unique<DayPageFixture>();
        weatherSettings()->setValue(QVariant(), WeatherDataCollector::locationKey);
        weatherSettings()->setDegreeUnit(WeatherElementConfigurationNode::Celsius);
        m_server.put(forecastPath, forecast("61", "12.6", "3.4"), "application/json");
    }

    void cleanup()
    {
        m_server.release();
        m_fixture.reset();
    }

    void temperatureText_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<bool>("omitUnit");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("text");
        const int c = WeatherElementConfigurationNode::Celsius;
        const int f = WeatherElementConfigurationNode::Fahrenheit;
        QTest::newRow("whole number in Celsius") << c << false << QVariant(qint64(21)) << QStringLiteral("21 °C");
        QTest::newRow("fraction in Celsius") << c << false << QVariant(21.5) << QStringLiteral("21.5 °C");
        QTest::newRow("below zero in Celsius") << c << false << QVariant(qint64(-4)) << QStringLiteral("-4 °C");
        QTest::newRow("Celsius without unit") << c << true << QVariant(qint64(21)) << QStringLiteral("21");
        QTest::newRow("12 in Fahrenheit cut") << f << false << QVariant(qint64(12)) << QStringLiteral("53 °F");
        QTest::newRow("-5 in Fahrenheit") << f << false << QVariant(qint64(-5)) << QStringLiteral("23 °F");
        QTest::newRow("-17.8 cut towards zero") << f << false << QVariant(-17.8) << QStringLiteral("0 °F");
        QTest::newRow("Fahrenheit without unit") << f << true << QVariant(qint64(12)) << QStringLiteral("53");
        QTest::newRow("never recorded") << c << false << QVariant() << QString();
        QTest::newRow("never recorded in Fahrenheit") << f << false << QVariant() << QString();
        QTest::newRow("text is no temperature") << c << false << QVariant(QStringLiteral("warm")) << QString();
    }
    void temperatureText()
    {
        QFETCH(int, unit);
        QFETCH(bool, omitUnit);
        QFETCH(QVariant, value);
        QFETCH(QString, text);
        weatherSettings()->setDegreeUnit(unit);
        WeatherTempValueTransformer transformer;
        transformer.setOmitUnit(omitUnit);
        QCOMPARE(transformer.transformedValue(value).toString(), text);
    }

    void weatherTypePicture_data()
    {
        QTest::addColumn<QVariant>("type");
        QTest::addColumn<bool>("picture");
        QTest::newRow("sunny") << QVariant(qint64(1)) << true;
        QTest::newRow("rain") << QVariant(qint64(18)) << true;
        QTest::newRow("windy") << QVariant(32) << true;
        QTest::newRow("a code the service never gives") << QVariant(qint64(9)) << false;
        QTest::newRow("no number") << QVariant(QStringLiteral("07")) << false;
        QTest::newRow("nothing") << QVariant() << false;
    }
    void weatherTypePicture()
    {
        QFETCH(QVariant, type);
        QFETCH(bool, picture);
        QCOMPARE(WeatherTypeImageValueTransformer::imageNameForType(7), QStringLiteral("WeatherType07"));
        const QImage image = WeatherTypeImageValueTransformer().transformedValue(type).value<QImage>();
        QCOMPARE(!image.isNull(), picture);
    }

    void buttonShowsOnTodayAndReadsAfterTheLocation_data()
    {
        QTest::addColumn<int>("daysFromToday");
        QTest::addColumn<QString>("location");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<QString>("title");
        QTest::newRow("today with a place") << 0 << berlin << true << QStringLiteral("Fetch Weather");
        QTest::newRow("today without a place") << 0 << QString() << true << QStringLiteral("Configure…");
        QTest::newRow("a past day") << -3 << berlin << false << QStringLiteral("Fetch Weather");
        QTest::newRow("a day ahead") << 2 << berlin << false << QStringLiteral("Fetch Weather");
    }
    void buttonShowsOnTodayAndReadsAfterTheLocation()
    {
        QFETCH(int, daysFromToday);
        QFETCH(QString, location);
        QFETCH(bool, visible);
        QFETCH(QString, title);
        if (!location.isEmpty())
            weatherSettings()->setValue(location, WeatherDataCollector::locationKey);
        const QDateTime date = DateAdditions::dateByAddingYears(DateAdditions::currentDiaryDateWithZeroTime(), 0, 0, daysFromToday);
        std::unique_ptr<DayViewController> page = shownPage(date);
        WeatherElementViewController* view = weatherViewOf(*page);
        QVERIFY(view);
        QCOMPARE(view->fetchButton()->isVisible(), visible);
        QCOMPARE(view->fetchButton()->text(), title);
        QVERIFY(view->fetchButton()->isEnabled());
        QVERIFY(!view->fetchProgressIndicator()->isVisible());
        // The box's title bar makes room for the whole button.
        QCOMPARE(view->toolbarView()->width(), view->fetchButton()->geometry().right() + 1);

        // The place comes and goes and the button follows at once.
        weatherSettings()->setValue(location.isEmpty() ? berlin : QString(), WeatherDataCollector::locationKey);
        QCOMPARE(view->fetchButton()->text(), location.isEmpty() ? QStringLiteral("Fetch Weather") : QStringLiteral("Configure…"));
        QCOMPARE(view->toolbarView()->width(), view->fetchButton()->geometry().right() + 1);
        dispose(page);
    }

    void atMidnightTheButtonMovesToTheNewDay()
    {
        SettableClock clock;
        *clock.now = QDateTime(QDate(2022, 6, 14), QTime(23, 59), Qt::UTC);
        CurrentDayDetector detector(clock.clock());
        std::unique_ptr<DayViewController> yesterday = shownPage(day(2022, 6, 14));
        std::unique_ptr<DayViewController> today = shownPage(day(2022, 6, 15));
        weatherViewOf(*yesterday)->setDayDetector(detector);
        weatherViewOf(*today)->setDayDetector(detector);
        QVERIFY(weatherViewOf(*yesterday)->fetchButton()->isVisible());
        QVERIFY(!weatherViewOf(*today)->fetchButton()->isVisible());

        *clock.now = QDateTime(QDate(2022, 6, 15), QTime(0, 1), Qt::UTC);
        detector.check();
        QVERIFY(!weatherViewOf(*yesterday)->fetchButton()->isVisible());
        QVERIFY(weatherViewOf(*today)->fetchButton()->isVisible());
        dispose(yesterday);
        dispose(today);
    }

    void showsTheWeatherAndFollowsTheUnit()
    {
        const QDateTime date = day(2021, 8, 2);
        std::unique_ptr<DayViewController> page = shownPage(date);
        WeatherElementViewController* view = weatherViewOf(*page);
        QVERIFY(view);
        QVERIFY(view->emptyView()->isVisible());
        QVERIFY(!view->notEmptyView()->isVisible());
        const int emptyHeight = view->view()->height();

        storeWeather(date, 18, 12, 21);
        QVERIFY(!view->emptyView()->isVisible());
        QVERIFY(view->notEmptyView()->isVisible());
        QVERIFY(view->view()->height() > emptyHeight);
        QCOMPARE(view->maxTempTextField()->text(), QStringLiteral("21 °C"));
        QCOMPARE(view->minTempTextField()->text(), QStringLiteral("12 °C"));
        QVERIFY(!view->weatherTypeImageView()->pixmap().isNull());
        // The temperatures stand clear of their labels.
        QVERIFY(view->maxTempTextField()->x() > 0);
        QCOMPARE(view->maxTempTextField()->x(), view->minTempTextField()->x());

        weatherSettings()->setDegreeUnit(WeatherElementConfigurationNode::Fahrenheit);
        QCOMPARE(view->maxTempTextField()->text(), QStringLiteral("69 °F"));
        QCOMPARE(view->minTempTextField()->text(), QStringLiteral("53 °F"));
        weatherSettings()->setDegreeUnit(WeatherElementConfigurationNode::Celsius);
        QCOMPARE(view->maxTempTextField()->text(), QStringLiteral("21 °C"));

        weatherOf(date)->setMaxTemp(25);
        m_fixture->context().processPendingChanges();
        QCOMPARE(view->maxTempTextField()->text(), QStringLiteral("25 °C"));
        QVERIFY(page->view()->grab().save(QStringLiteral(LORVENDALE_TEST_OUTPUT "/weather-page.png")));
        dispose(page);
    }

    void aFetchReplacesWhatTheCollectorStored()
    {
        const QDateTime today = DateAdditions::currentDiaryDateWithZeroTime();
        storeWeather(today, 1, 20, 25);
        weatherSettings()->setValue(berlin, WeatherDataCollector::locationKey);
        m_server.hold(forecastPath);
        std::unique_ptr<DayViewController> page = shownPage(today);
        WeatherElementViewController* view = weatherViewOf(*page);
        const int before = m_server.requests(forecastPath);
        view->fetchButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(m_server.requests(forecastPath), before + 1, 20000);
        QVERIFY(!view->fetchButton()->isEnabled());
        QVERIFY(view->fetchProgressIndicator()->isVisible());

        m_server.release();
        QTRY_VERIFY_WITH_TIMEOUT(!view->isFetching(), 20000);
        QCOMPARE(weatherOf(today)->type(), 18);
        QCOMPARE(weatherOf(today)->minTemp(), 3);
        QCOMPARE(weatherOf(today)->maxTemp(), 13);
        QVERIFY(view->fetchButton()->isEnabled());
        QVERIFY(!view->fetchProgressIndicator()->isVisible());
        QCOMPARE(view->maxTempTextField()->text(), QStringLiteral("13 °C"));
        QVERIFY(!appkit::attachedSheet(page->view()->window()));
        dispose(page);
    }

    void aFailedFetchTellsAndKeepsTheWeather_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("server error") << 500 << QByteArray("broken");
        QTest::newRow("no forecast in the reply") << 200 << QByteArray("{\"error\":true}");
        QTest::newRow("a value missing") << 200 << forecast("61", "null", "3.4");
    }
    void aFailedFetchTellsAndKeepsTheWeather()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        const QDateTime today = DateAdditions::currentDiaryDateWithZeroTime();
        storeWeather(today, 1, 20, 25);
        weatherSettings()->setValue(berlin, WeatherDataCollector::locationKey);
        m_server.put(forecastPath, LocalHttpServer::Reply{status, "application/json", body, {}});
        std::unique_ptr<DayViewController> page = shownPage(today);
        WeatherElementViewController* view = weatherViewOf(*page);
        QWidget* window = page->view()->window();
        view->fetchButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(appkit::attachedSheet(window), 20000);
        QVERIFY(sheetMessage(window).startsWith(QStringLiteral("The weather could not be fetched.")));
        QVERIFY(!view->isFetching());
        QVERIFY(view->fetchButton()->isEnabled());
        QVERIFY(!view->fetchProgressIndicator()->isVisible());
        QCOMPARE(weatherOf(today)->type(), 1);
        QCOMPARE(weatherOf(today)->minTemp(), 20);
        QCOMPARE(weatherOf(today)->maxTemp(), 25);
        endSheet(window);
        QTRY_VERIFY(!appkit::attachedSheet(window));
        dispose(page);
    }

    void withoutAPlaceTheSettingsAreOfferedAndNothingIsAsked()
    {
        const QDateTime today = DateAdditions::currentDiaryDateWithZeroTime();
        std::unique_ptr<DayViewController> page = shownPage(today);
        WeatherElementViewController* view = weatherViewOf(*page);
        QWidget* window = page->view()->window();
        const int before = m_server.totalRequests();
        view->fetchButton()->click();
        QTRY_VERIFY(appkit::attachedSheet(window));
        QVERIFY(sheetMessage(window).startsWith(QStringLiteral("To fetch the weather")));
        QVERIFY(sheetButtons(window).contains(QStringLiteral("Open Settings")));
        QVERIFY(!view->isFetching());
        QVERIFY(view->fetchButton()->isEnabled());
        QCOMPARE(m_server.totalRequests(), before);
        endSheet(window);
        QTRY_VERIFY(!appkit::attachedSheet(window));
        dispose(page);
    }

    void aReplyAfterThePageWentIsDropped()
    {
        const QDateTime today = DateAdditions::currentDiaryDateWithZeroTime();
        storeWeather(today, 1, 20, 25);
        weatherSettings()->setValue(berlin, WeatherDataCollector::locationKey);
        m_server.hold(forecastPath);
        std::unique_ptr<DayViewController> page = shownPage(today);
        const int before = m_server.requests(forecastPath);
        const int abandoned = m_server.abandonedRequests();
        weatherViewOf(*page)->fetchButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(m_server.requests(forecastPath), before + 1, 20000);

        dispose(page);
        // Going, the page gave up the request, so no answer can reach it any more.
        QTRY_COMPARE_WITH_TIMEOUT(m_server.abandonedRequests(), abandoned + 1, 20000);
        m_server.release();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        QCOMPARE(weatherOf(today)->type(), 1);
        QCOMPARE(weatherOf(today)->maxTemp(), 25);
    }
};

LORVENDALE_TEST_MAIN(WeatherElementViewTest)
#include "tst_weatherelementview.moc"
