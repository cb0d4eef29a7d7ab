#include "support/TestEnvironment.h"

#include "Core/configuration/ElementConfigurationNode.h"
#include "Core/registry/ElementInfo.h"
#include "MacOS/preferences/welcome/CollectorSourcesSummary.h"
#include "MacOS/preferences/welcome/SetupWizardPages.h"
#include "MacOS/preferences/welcome/WeatherPlaceSetupPage.h"
#include "MacOS/preferences/welcome/WelcomeWindowController.h"
#include "MacOS/shell/dispose/DisposeCenter.h"
#include "platform/appkit/Beep.h"
#include "platform/appkit/Window.h"
#include "platform/system/StandardLocations.h"

#include <QDir>
#include <QFile>

#include <QApplication>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTest>

namespace {

ElementInfo* weatherKind()
{
    return ElementInfo::elementInfoForElementId(QStringLiteral("Weather"));
}

ConfigurationNode* weatherNode()
{
    return weatherKind()->configuration();
}

// What the user typed; key clicks cannot type every letter.
void type(QLineEdit* field, const QString& text)
{
    field->setText(text);
    Q_EMIT field->textEdited(text);
}

} // namespace

// The wizard's pages in a program that lacks the kinds' own configuration views: the weather
// kind's plain page, and the place it writes where the weather collector reads it.
class WelcomeSetupPagesTest : public QObject {
    Q_OBJECT

private:
    int m_beeps = 0;

    std::unique_ptr<WeatherPlaceSetupPage> makeWeatherPage()
    {
        std::unique_ptr<ElementConfigurationViewController> page = SetupWizardPages::makePage(*weatherKind());
        auto* weather = qobject_cast<WeatherPlaceSetupPage*>(page.get());
        if (!weather || !weather->initWithConfiguration(weatherNode(), nullptr))
            return {};
        page.release();
        weather->view();
        return std::unique_ptr<WeatherPlaceSetupPage>(weather);
    }

private Q_SLOTS:
    void initTestCase()
    {
        appkit::setBeepHandler([this] { ++m_beeps; });
    }

    void cleanupTestCase()
    {
        appkit::setBeepHandler({});
    }

    void init()
    {
        m_beeps = 0;
        for (const QString& key : {WeatherPlaceSetupPage::locationKey, WeatherPlaceSetupPage::nameKey, WeatherPlaceSetupPage::stateKey})
            weatherNode()->setValue(QVariant(), key);
        ElementInfo::resetDefaultElements();
    }

    void onlyKindsWithAPageOfSomeKindAreAsked()
    {
        QCOMPARE(SetupWizardPages::pageClass(*weatherKind()), &WeatherPlaceSetupPage::staticMetaObject);
        for (const char* id : {"Text", "Mail", "Music", "Feeling"}) {
            const ElementInfo* kind = ElementInfo::elementInfoForElementId(QString::fromLatin1(id));
            QCOMPARE(SetupWizardPages::pageClass(*kind), nullptr);
            QVERIFY(!SetupWizardPages::makePage(*kind));
            QVERIFY(!SetupWizardPages::requiresConfiguration(*kind));
        }
        QCOMPARE(SetupWizardPages::kindsRequiringConfiguration(), QList<ElementInfo*>{weatherKind()});
        weatherNode()->setValue(QStringLiteral("52.5200,13.4100"), WeatherPlaceSetupPage::locationKey);
        QVERIFY(SetupWizardPages::kindsRequiringConfiguration().isEmpty());
    }

    void thePlainWeatherPageStoresOnlyAPlaceTypedInFull_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("latitude");
        QTest::addColumn<QString>("longitude");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<QString>("location");
        QTest::newRow("nothing typed") << QString() << QString() << QString() << true << QString();
        QTest::newRow("a place") << QStringLiteral("Berlin") << QStringLiteral("52.52") << QStringLiteral("13.41") << true << QStringLiteral("52.5200,13.4100");
        QTest::newRow("decimal commas") << QStringLiteral("Zürich") << QStringLiteral("47,3769") << QStringLiteral(" 8,5417 ") << true
                                        << QStringLiteral("47.3769,8.5417");
        QTest::newRow("south and west") << QStringLiteral("Lima") << QStringLiteral("-12.0464") << QStringLiteral("-77.0428") << true
                                        << QStringLiteral("-12.0464,-77.0428");
        QTest::newRow("the edges") << QString() << QStringLiteral("90") << QStringLiteral("-180") << true << QStringLiteral("90.0000,-180.0000");
        QTest::newRow("latitude beyond a pole") << QStringLiteral("Nowhere") << QStringLiteral("90.5") << QStringLiteral("0") << false << QString();
        QTest::newRow("longitude beyond the date line") << QString() << QStringLiteral("0") << QStringLiteral("180.01") << false << QString();
        QTest::newRow("longitude missing") << QStringLiteral("Berlin") << QStringLiteral("52.52") << QString() << false << QString();
        QTest::newRow("words") << QString() << QStringLiteral("north") << QStringLiteral("east") << false << QString();
        QTest::newRow("not numbers") << QString() << QStringLiteral("nan") << QStringLiteral("inf") << false << QString();
        QTest::newRow("a second comma") << QString() << QStringLiteral("1,2,3") << QStringLiteral("4") << false << QString();
    }

    void thePlainWeatherPageStoresOnlyAPlaceTypedInFull()
    {
        QFETCH(QString, name);
        QFETCH(QString, latitude);
        QFETCH(QString, longitude);
        QFETCH(bool, closes);
        QFETCH(QString, location);
        std::unique_ptr<WeatherPlaceSetupPage> page = makeWeatherPage();
        QVERIFY(page);
        QVERIFY(page->requiresConfiguration(weatherNode()));
        type(page->nameField(), name);
        type(page->latitudeField(), latitude);
        type(page->longitudeField(), longitude);
        QCOMPARE(page->willClose(), closes);
        QCOMPARE(m_beeps, closes ? 0 : 1);
        QCOMPARE(weatherNode()->value(WeatherPlaceSetupPage::locationKey).toString(), location);
        if (!location.isEmpty()) {
            QCOMPARE(weatherNode()->value(WeatherPlaceSetupPage::nameKey).toString(), name.trimmed());
            QVERIFY(!page->requiresConfiguration(weatherNode()));
        }
        // What is no place is not written when the page goes either.
        DisposeCenter::sharedCenter().dispose(page.get());
        QCOMPARE(weatherNode()->value(WeatherPlaceSetupPage::locationKey).toString(), location);
    }

    void thePageShowsThePlaceStoredBeforeAndKeepsEditsHoweverItGoes()
    {
        weatherNode()->setValue(QStringLiteral("48.8566,2.3522"), WeatherPlaceSetupPage::locationKey);
        weatherNode()->setValue(QStringLiteral("Paris"), WeatherPlaceSetupPage::nameKey);
        std::unique_ptr<WeatherPlaceSetupPage> page = makeWeatherPage();
        QCOMPARE(page->nameField()->text(), QStringLiteral("Paris"));
        QCOMPARE(page->latitudeField()->text(), QStringLiteral("48.8566"));
        QCOMPARE(page->longitudeField()->text(), QStringLiteral("2.3522"));
        type(page->nameField(), QStringLiteral("Lyon"));
        type(page->latitudeField(), QStringLiteral("45.764"));
        type(page->longitudeField(), QStringLiteral("4.8357"));
        // Gone without Next (the window closed): a place typed in full stays.
        DisposeCenter::sharedCenter().dispose(page.get());
        QCOMPARE(weatherNode()->value(WeatherPlaceSetupPage::locationKey).toString(), QStringLiteral("45.7640,4.8357"));
        QCOMPARE(weatherNode()->value(WeatherPlaceSetupPage::nameKey).toString(), QStringLiteral("Lyon"));
    }

    void theLastPageTellsWhereTheCollectorsRead()
    {
        const auto places = [] {
            QStringList found;
            for (const CollectorSourcesSummary::Source& source : CollectorSourcesSummary::sources())
                found.append(source.kindKey + QStringLiteral(": ") + source.places.join(QStringLiteral(", ")));
            return found;
        };
        QCOMPARE(places(), (QStringList{QStringLiteral("Mail: "), QStringLiteral("Calendars: "), QStringLiteral("Browsers: ")}));
        QVERIFY(CollectorSourcesSummary::text().contains(QStringLiteral("none found yet")));

        // A Maildir, Evolution's calendars, a Firefox profile list and a Chromium folder; a mere
        // Firefox folder without profiles is no browser.
        const QString home = QDir::homePath();
        const QString data = sys::StandardLocations::applicationSupportDirectory();
        const QString configuration = sys::StandardLocations::preferencesDirectory();
        for (const QString& folder : {home + QStringLiteral("/Maildir/cur"), data + QStringLiteral("/evolution/calendar"), home + QStringLiteral("/.mozilla/firefox"),
                                      configuration + QStringLiteral("/chromium"), home + QStringLiteral("/snap/firefox/common/.mozilla/firefox")})
            QVERIFY(QDir().mkpath(folder));
        QFile profiles(home + QStringLiteral("/.mozilla/firefox/profiles.ini"));
        QVERIFY(profiles.open(QIODevice::WriteOnly));
        profiles.close();
        const auto cleanUp = qScopeGuard([&] {
            for (const QString& folder : {home + QStringLiteral("/Maildir"), data + QStringLiteral("/evolution"), home + QStringLiteral("/.mozilla"),
                                          configuration + QStringLiteral("/chromium"), home + QStringLiteral("/snap")})
                QDir(folder).removeRecursively();
        });
        const QString shownData = QStringLiteral("~") + data.mid(home.size());
        QVERIFY(data.startsWith(home + QLatin1Char('/')));
        QCOMPARE(places(), (QStringList{QStringLiteral("Mail: ~/Maildir"), QStringLiteral("Calendars: ") + shownData + QStringLiteral("/evolution/calendar"),
                                        QStringLiteral("Browsers: Firefox (~/.mozilla/firefox), Chromium (~") + configuration.mid(home.size())
                                            + QStringLiteral("/chromium)")}));
        const QString text = CollectorSourcesSummary::text();
        QVERIFY(text.contains(QStringLiteral("~/Maildir")));
        QVERIFY(!text.contains(QStringLiteral("none found yet")));
        QVERIFY(text.contains(QStringLiteral(".Sources.plist")));
    }

    void theWizardWritesTheLayoutAndThePlace()
    {
        ElementInfo::deleteDefaultElements();
        auto* controller = new WelcomeWindowController;
        controller->showWindow();
        controller->welcomeNextButton()->click();
        controller->defaultsNextButton()->click();
        QCOMPARE(controller->currentPage(), WelcomeWindowController::Page::KindSetup);
        auto* page = qobject_cast<WeatherPlaceSetupPage*>(controller->currentElementConfigurationViewController());
        QVERIFY(page);
        QVERIFY(page->view()->isVisibleTo(controller->window()));
        type(page->latitudeField(), QStringLiteral("59.3293"));
        type(page->longitudeField(), QStringLiteral("18.0686"));
        type(page->nameField(), QStringLiteral("Stockholm"));
        controller->kindNextButton()->click();
        QCOMPARE(controller->currentPage(), WelcomeWindowController::Page::Finished);
        controller->finishedOKButton()->click();
        QVERIFY(!controller->window()->isVisible());
        QCOMPARE(weatherNode()->value(WeatherPlaceSetupPage::locationKey).toString(), QStringLiteral("59.3293,18.0686"));
        QCOMPARE(weatherNode()->value(WeatherPlaceSetupPage::nameKey).toString(), QStringLiteral("Stockholm"));
        QCOMPARE(ElementInfo::defaultElements().size(), ElementInfo::elementInfos().size());
        QCOMPARE(controller->sourcesSummary()->text(), CollectorSourcesSummary::text());
        QPointer<WelcomeWindowController> disposed = controller;
        DisposeCenter::sharedCenter().disposeLater(controller);
        QTRY_VERIFY(!disposed);
    }
};

LORVENDALE_TEST_MAIN(WelcomeSetupPagesTest)
#include "tst_welcomesetuppages.moc"
