#include "../shell/FakeAgentEnvironment.h"
#include "support/TestEnvironment.h"

#include "Core/configuration/ConfigurationNode.h"
#include "MacOS/preferences/welcome/WelcomeWindowController.h"
#include "MacOS/preferences/window/PreferenceWindowController.h"
#include "MacOS/shell/application/DiaryAppDelegate.h"
#include "MacOS/shell/database/DiaryDatabaseController.h"
#include "MacOS/shell/mainwindow/MainWindowController.h"
#include "MacOS/shell/progress/ProgressIndicator.h"
#include "platform/appkit/Window.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/system/InstallLayout.h"

#include <QAction>
#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

class SilentAlerts : public ModalAlerts {
public:
    void show(const Alert&, QObject*, Answer answered) override
    {
        if (answered)
            answered(true);
    }
};

void storeShowAtLaunch(const QVariant& value)
{
    ConfigurationNode application(DiaryAppDelegate::applicationConfigurationKey);
    application.setValue(value, DiaryAppDelegate::showWelcomeScreenKey);
    application.dispose();
}

} // namespace

// The welcome window in the main program: when it opens after launch, its menu command, and
// that it goes with the diary, however the window or the program ends.
class WelcomeFlowsTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_programFolder;
    std::unique_ptr<DiaryAppDelegate> m_delegate;
    int m_terminations = 0;

    void launch()
    {
        m_terminations = 0;
        DiaryAppDelegate::Dependencies dependencies;
        dependencies.alerts = std::make_shared<SilentAlerts>();
        dependencies.makeDaemonController = [](DaemonControllerDelegate* delegate) {
            return std::make_unique<DaemonController>(delegate, std::make_unique<GeneralConfigurationAgentUsage>(), std::make_unique<FakeAgentEnvironment>());
        };
        dependencies.terminate = [this](int) { ++m_terminations; };
        dependencies.isTerminating = [this] { return m_terminations > 0; };
        m_delegate = std::make_unique<DiaryAppDelegate>(std::move(dependencies));
        m_delegate->applicationDidFinishLaunching();
    }

    void quit()
    {
        m_delegate->applicationShouldTerminate();
        m_delegate.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    WelcomeWindowController* welcome() const { return qobject_cast<WelcomeWindowController*>(m_delegate->welcomeWindowController()); }

    bool welcomeShown() const { return welcome() && welcome()->window()->isVisible(); }

    bool chooseMenuItem()
    {
        m_delegate->mainMenu()->validateAll();
        QAction* item = m_delegate->mainMenu()->action(MainMenu::Item::WelcomeScreen);
        if (!item || !item->isEnabled())
            return false;
        item->trigger();
        return true;
    }

private Q_SLOTS:
    void initTestCase()
    {
        sys::InstallLayout::setProgramDirectory(m_programFolder.path());
        foundation::ClassRegistry::shared().registerClass<WelcomeWindowController>();
        foundation::ClassRegistry::shared().registerClass<PreferenceWindowController>();
    }

    void init()
    {
        QDir(DiaryDatabaseController::databasePath()).removeRecursively();
        storeShowAtLaunch(QVariant());
        ProgressIndicator::sharedIndicator().setAllowVisible(true);
    }

    void cleanup()
    {
        if (m_delegate)
            quit();
        foundation::UserDefaults::standard().setLaunchArguments({});
    }

    void theWindowOpensAfterLaunchUntilTurnedOff_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("opens");
        QTest::newRow("never chosen") << QVariant() << true;
        QTest::newRow("on") << QVariant(true) << true;
        QTest::newRow("off") << QVariant(false) << false;
    }

    void theWindowOpensAfterLaunchUntilTurnedOff()
    {
        QFETCH(QVariant, stored);
        QFETCH(bool, opens);
        storeShowAtLaunch(stored);
        launch();
        QVERIFY(m_delegate->mainWindowController() && m_delegate->mainWindowController()->window()->isVisible());
        QCOMPARE(m_delegate->isWelcomeWindowVisible(), opens);
        QCOMPARE(welcomeShown(), opens);
        if (opens) {
            QCOMPARE(welcome()->currentPage(), WelcomeWindowController::Page::Title);
            // In the middle of the screen, give or take the frame the window system adds.
            const QRect screen = welcome()->window()->screen()->availableGeometry();
            const QPoint offCentre = welcome()->window()->frameGeometry().center() - screen.center();
            QVERIFY2(offCentre.manhattanLength() <= 8, qPrintable(QStringLiteral("%1, %2 off the centre").arg(offCentre.x()).arg(offCentre.y())));
        }

        // The menu command opens it either way; a second one only brings it forward.
        QSignalSpy visibility(m_delegate.get(), &DiaryAppDelegate::welcomeWindowVisibilityChanged);
        QVERIFY(chooseMenuItem());
        QVERIFY(welcomeShown());
        const QPointer<WelcomeWindowController> first = welcome();
        welcome()->welcomeNextButton()->click();
        QVERIFY(chooseMenuItem());
        QCOMPARE(welcome(), first.data());
        QCOMPARE(welcome()->currentPage(), WelcomeWindowController::Page::LayoutChoice);
        QCOMPARE(visibility.size(), opens ? 0 : 1);
    }

    void closingTheWindowDisposesItAndTheNextOpeningStartsAfresh()
    {
        launch();
        QPointer<WelcomeWindowController> first = welcome();
        QVERIFY(first);
        QSignalSpy visibility(m_delegate.get(), &DiaryAppDelegate::welcomeWindowVisibilityChanged);
        first->welcomeNextButton()->click();
        first->customConfigurationButton()->click();
        // Closed by its frame's button, as the user would.
        first->window()->close();
        QVERIFY(!m_delegate->isWelcomeWindowVisible());
        QCOMPARE(visibility.size(), 1);
        QCOMPARE(visibility.at(0).at(0).toBool(), false);
        QTRY_VERIFY(!first);

        QVERIFY(chooseMenuItem());
        QVERIFY(welcomeShown());
        QCOMPARE(welcome()->currentPage(), WelcomeWindowController::Page::Title);
        QVERIFY(welcome()->standardConfigurationButton()->isChecked());
        // Its OK button closes it the same way.
        first = welcome();
        welcome()->welcomeOKButton()->click();
        QVERIFY(!m_delegate->isWelcomeWindowVisible());
        QTRY_VERIFY(!first);
    }

    void theWindowGoesWithTheDiary()
    {
        launch();
        QPointer<WelcomeWindowController> open = welcome();
        QVERIFY(open);
        m_delegate->deleteDatabaseWithoutAsking();
        QVERIFY(!m_delegate->isWelcomeWindowVisible());
        QTRY_VERIFY(!open);
        QVERIFY(m_delegate->databaseController()->loaded());

        QVERIFY(chooseMenuItem());
        open = welcome();
        QVERIFY(open && open->window()->isVisible());
        const QPointer<appkit::Window> window = open->window();
        quit();
        QVERIFY(!open);
        QVERIFY(!window);
    }

    void aLaunchToOpenThePreferencesShowsNoWelcome()
    {
        foundation::UserDefaults::standard().setLaunchArguments({QStringLiteral("-openpreferences"), QStringLiteral("1")});
        launch();
        QVERIFY(m_delegate->databaseController()->loaded());
        QVERIFY(m_delegate->preferenceWindowController());
        QVERIFY(!m_delegate->isWelcomeWindowVisible());
    }
};

LORVENDALE_TEST_MAIN(WelcomeFlowsTest)
#include "tst_welcomeflows.moc"
