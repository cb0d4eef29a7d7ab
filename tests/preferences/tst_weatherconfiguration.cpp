#include "../feeds/LocalHttpServer.h"
#include "PreferenceTestSupport.h"
#include "support/TestEnvironment.h"

#include "Core/configuration/ElementConfigurationNode.h"
#include "Core/registry/ElementInfo.h"
#include "MacOS/collectors/weather/WeatherDataCollector.h"
#include "MacOS/preferences/configuration/ElementInfoConfigurationSheetController.h"
#include "MacOS/preferences/kinds/ElementConfigurationViewClasses.h"
#include "MacOS/preferences/kinds/WeatherConfigurationViewController.h"
#include "MacOS/shell/dispose/DisposeCenter.h"
#include "MacOS/shell/sheets/AlertSheet.h"
#include "MacOS/shell/sheets/SheetManager.h"
#include "platform/appkit/Beep.h"
#include "platform/appkit/Window.h"
#include "platform/foundation/ClassRegistry.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

const QByteArray threePlaces = "{\"results\":["
                               "{\"name\":\"Frankfurt am Main\",\"latitude\":50.11552,\"longitude\":8.68417,\"admin1\":\"Hesse\",\"country\":\"Germany\"},"
                               "{\"name\":\"Frankfurt (Oder)\",\"latitude\":52.34714,\"longitude\":14.55062,\"admin1\":\"Brandenburg\",\"country\":\"Germany\"},"
                               "{\"name\":\"Frankfort\",\"latitude\":38.20091,\"longitude\":-84.87328,\"admin1\":\"Kentucky\",\"country\":\"United States\"}]}";

} // namespace

// The weather place: searched by name on a stand-in of the weather service, stored when picked,
// and asked for before the sheet closes without one.
class WeatherConfigurationTest : public QObject {
    Q_OBJECT

    LocalHttpServer m_server;
    std::unique_ptr<appkit::Window> m_window;
    int m_beeps = 0;

    static ElementInfo* weather() { return ElementInfo::elementInfoForElementId(QStringLiteral("Weather")); }
    static ElementConfigurationNode* node() { return weather()->configuration(); }

    static void forgetPlace()
    {
        for (const QString& key : {WeatherDataCollector::locationKey, WeatherConfigurationViewController::nameKey, WeatherConfigurationViewController::stateKey})
            node()->setValue(QVariant(), key);
    }

    std::unique_ptr<WeatherConfigurationViewController> makeView()
    {
        auto view = std::make_unique<WeatherConfigurationViewController>();
        if (!view->initWithConfiguration(node(), nullptr))
            return nullptr;
        view->setServiceAddress(m_server.url(QStringLiteral("/")));
        view->view();
        return view;
    }

    // The sheet of the kind on the window, as the day page opens it.
    ElementInfoConfigurationSheetController* beginSheet()
    {
        auto* sheet = new ElementInfoConfigurationSheetController;
        if (!sheet->initWithConfiguration(node(), weather(), nullptr))
            return nullptr;
        SheetManager::currentSheetManager().beginSheet(sheet, m_window.get());
        return preferencetest::attachedSheetController<ElementInfoConfigurationSheetController>(m_window.get());
    }

private Q_SLOTS:
    void initTestCase()
    {
        registerElementConfigurationViewClasses(foundation::ClassRegistry::shared());
        appkit::setBeepHandler([this] { ++m_beeps; });
        QVERIFY(m_server.isListening());
        QVERIFY(weather());
        m_window = std::make_unique<appkit::Window>();
        m_window->resize(700, 600);
        m_window->show();
    }

    void cleanupTestCase()
    {
        m_window.reset();
        appkit::setBeepHandler({});
    }

    void init() { forgetPlace(); }

    void theKindNeedsAPlace()
    {
        WeatherConfigurationViewController view;
        QVERIFY(view.requiresConfiguration(node()));
        node()->setValue(QStringLiteral("50.1155,8.6842"), WeatherDataCollector::locationKey);
        QVERIFY(!view.requiresConfiguration(node()));
    }

    void searchesAndStoresThePickedPlace()
    {
        m_server.put(QStringLiteral("/v1/search"), threePlaces, "application/json");
        node()->setValue(QStringLiteral("Frankfurt"), WeatherConfigurationViewController::nameKey);
        std::unique_ptr<WeatherConfigurationViewController> view = makeView();
        QVERIFY(view);
        QVERIFY(!view->isSearchAreaShown());
        const int collapsed = view->view()->height();
        QSignalSpy finished(view.get(), &WeatherConfigurationViewController::searchFinished);
        // The stored name is searched at once.
        view->change();
        QVERIFY(view->isSearchAreaShown());
        QVERIFY(view->view()->height() > collapsed);
        QVERIFY(finished.wait());
        QCOMPARE(m_server.lastTarget(), QByteArray("/v1/search?name=Frankfurt&count=20&format=json"));
        QCOMPARE(view->resultTable()->rowCount(), 3);
        QCOMPARE(view->resultTable()->item(1, 0)->text(), QStringLiteral("Frankfurt (Oder)"));
        QCOMPARE(view->resultTable()->item(1, 1)->text(), QStringLiteral("Brandenburg, Germany"));

        view->resultTable()->selectRow(1);
        view->useSelected();
        QCOMPARE(node()->value(WeatherDataCollector::locationKey).toString(), QStringLiteral("52.3471,14.5506"));
        QCOMPARE(node()->value(WeatherConfigurationViewController::nameKey).toString(), QStringLiteral("Frankfurt (Oder)"));
        QCOMPARE(node()->value(WeatherConfigurationViewController::stateKey).toString(), QStringLiteral("Brandenburg, Germany"));
        QVERIFY(!view->isSearchAreaShown());
        QCOMPARE(view->view()->height(), collapsed);
        QVERIFY(view->currentLocationTextField()->text().contains(QStringLiteral("Frankfurt (Oder)")));
        DisposeCenter::sharedCenter().dispose(view.get());
    }

    void searchesInEveryScript_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QStringList>("cities");
        QTest::newRow("no place of that name") << QStringLiteral("Xyzzy") << QByteArray("{\"generationtime_ms\":0.5}") << QStringList{};
        QTest::newRow("a name in Cyrillic") << QStringLiteral("Москва")
                                            << QByteArray("{\"results\":[{\"name\":\"\xd0\x9c\xd0\xbe\xd1\x81\xd0\xba\xd0\xb2\xd0\xb0\",\"latitude\":55.75,\"longitude\":37.61}]}")
                                            << QStringList{QStringLiteral("Москва")};
        QTest::newRow("a reply that is no list") << QStringLiteral("Berlin") << QByteArray("<html>oops</html>") << QStringList{};
    }
    void searchesInEveryScript()
    {
        QFETCH(QString, typed);
        QFETCH(QByteArray, reply);
        m_server.put(QStringLiteral("/v1/search"), reply, "application/json");
        std::unique_ptr<WeatherConfigurationViewController> view = makeView();
        QVERIFY(view);
        view->change();
        view->searchField()->setText(typed);
        QSignalSpy finished(view.get(), &WeatherConfigurationViewController::searchFinished);
        view->search();
        QVERIFY(finished.wait());
        QCOMPARE(QUrl::fromPercentEncoding(m_server.lastTarget()), QStringLiteral("/v1/search?name=") + typed + QStringLiteral("&count=20&format=json"));
        QStringList cities;
        for (int row = 0; row < view->resultTable()->rowCount(); ++row)
            cities.append(view->resultTable()->item(row, 0)->text());
        QTEST(cities, "cities");
        // Nothing is stored until a place is picked.
        QVERIFY(!node()->containsValueForKey(WeatherDataCollector::locationKey));
        DisposeCenter::sharedCenter().dispose(view.get());
    }

    void aFailedSearchIsShown()
    {
        m_server.put(QStringLiteral("/v1/search"), LocalHttpServer::Reply{500, "text/plain", "down", {}});
        ElementInfoConfigurationSheetController* sheet = beginSheet();
        QVERIFY(sheet);
        auto* view = qobject_cast<WeatherConfigurationViewController*>(sheet->configurationViewController());
        QVERIFY(view);
        view->setServiceAddress(m_server.url(QStringLiteral("/")));
        view->change();
        view->searchField()->setText(QStringLiteral("Berlin"));
        const int beeps = m_beeps;
        QSignalSpy finished(view, &WeatherConfigurationViewController::searchFinished);
        view->search();
        QVERIFY(finished.wait());
        QCOMPARE(m_beeps, beeps + 1);
        QCOMPARE(view->resultTable()->rowCount(), 0);
        AlertSheet* alert = nullptr;
        QTRY_VERIFY((alert = preferencetest::attachedSheetController<AlertSheet>(m_window.get())) != nullptr);
        QVERIFY(alert->message().contains(QStringLiteral("500")));
        alert->buttonClicked(0);
        QTRY_VERIFY(!preferencetest::attachedSheetController<AlertSheet>(m_window.get()));
        // Without a place, the view asks again; its close button closes.
        sheet = preferencetest::attachedSheetController<ElementInfoConfigurationSheetController>(m_window.get());
        QVERIFY(sheet);
        view->yesWantClose();
        QTRY_VERIFY(!appkit::attachedSheet(m_window.get()));
    }

    void closingWithoutAPlaceAsks()
    {
        ElementInfoConfigurationSheetController* sheet = beginSheet();
        QVERIFY(sheet);
        sheet->closeButton()->click();
        AlertSheet* alert = nullptr;
        QTRY_VERIFY((alert = preferencetest::attachedSheetController<AlertSheet>(m_window.get())) != nullptr);
        QCOMPARE(alert->buttonCount(), 2);
        QCOMPARE(alert->title(), sheet->configurationViewController()->title());
        QVERIFY(!alert->title().isEmpty());
        // Cancel keeps the sheet.
        alert->buttonClicked(1);
        QTRY_VERIFY(!preferencetest::attachedSheetController<AlertSheet>(m_window.get()));
        QCOMPARE(preferencetest::attachedSheetController<ElementInfoConfigurationSheetController>(m_window.get()), sheet);
        // The alert's close button closes it, the kind still without a place.
        sheet->closeButton()->click();
        QTRY_VERIFY((alert = preferencetest::attachedSheetController<AlertSheet>(m_window.get())) != nullptr);
        alert->buttonClicked(0);
        QTRY_VERIFY(!appkit::attachedSheet(m_window.get()));
        QVERIFY(!node()->containsValueForKey(WeatherDataCollector::locationKey));

        // With a place it closes at once.
        node()->setValue(QStringLiteral("50.1155,8.6842"), WeatherDataCollector::locationKey);
        sheet = beginSheet();
        QVERIFY(sheet);
        sheet->closeButton()->click();
        QTRY_VERIFY(!appkit::attachedSheet(m_window.get()));
    }
};

LORVENDALE_TEST_MAIN(WeatherConfigurationTest)
#include "tst_weatherconfiguration.moc"
