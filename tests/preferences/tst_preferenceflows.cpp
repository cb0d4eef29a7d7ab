#include "PreferenceTestSupport.h"

#include "../shell/FakeAgentEnvironment.h"
#include "support/TestEnvironment.h"

#include "Core/model/Diary.h"
#include "MacOS/preferences/configuration/ElementInfoConfigurationSheetController.h"
#include "MacOS/preferences/database/DatabasePreferenceViewController.h"
#include "MacOS/preferences/window/PreferenceWindowController.h"
#include "MacOS/shell/application/DiaryAppDelegate.h"
#include "MacOS/shell/database/DiaryDatabaseController.h"
#include "MacOS/shell/mainwindow/MainWindowController.h"
#include "MacOS/shell/password/AddPasswordSheetController.h"
#include "MacOS/shell/password/ChangePasswordSheetController.h"
#include "MacOS/shell/password/RemovePasswordSheetController.h"
#include "MacOS/shell/process/ProgramNotifications.h"
#include "MacOS/shell/progress/ProgressIndicator.h"
#include "MacOS/shell/sheets/AlertSheet.h"
#include "platform/appkit/Window.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/objectstore/Context.h"
#include "platform/system/DistributedNotificationCenter.h"
#include "platform/system/InstallLayout.h"

#include <QAction>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString firstPassword = QStringLiteral("first words");
const QString secondPassword = QStringLiteral("second words");

// Answers every alert with its default button, as the test says, and notes them.
class AnsweringAlerts : public ModalAlerts {
public:
    QList<Alert> shown;
    bool answer = true;

    void show(const Alert& alert, QObject*, Answer answered) override
    {
        shown.append(alert);
        if (answered)
            answered(answer);
    }
};

QDateTime day(int year, int month, int dayOfMonth)
{
    return QDateTime(QDate(year, month, dayOfMonth), QTime(0, 0), Qt::UTC);
}

} // namespace

// The preference window in the main program from launch to quit: the diary's password from
// set to removed across restarts, the deletion of the diary, and the ways the window opens.
class PreferenceFlowsTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_programFolder;
    std::unique_ptr<DiaryAppDelegate> m_delegate;
    std::shared_ptr<AnsweringAlerts> m_alerts;
    int m_terminations = 0;

    void launch()
    {
        m_terminations = 0;
        m_alerts = std::make_shared<AnsweringAlerts>();
        DiaryAppDelegate::Dependencies dependencies;
        dependencies.alerts = m_alerts;
        dependencies.makeDaemonController = [](DaemonControllerDelegate* delegate) {
            return std::make_unique<DaemonController>(delegate, std::make_unique<GeneralConfigurationAgentUsage>(), std::make_unique<FakeAgentEnvironment>());
        };
        dependencies.terminate = [this](int) { ++m_terminations; };
        dependencies.isTerminating = [this] { return m_terminations > 0; };
        m_delegate = std::make_unique<DiaryAppDelegate>(std::move(dependencies));
        m_delegate->applicationDidFinishLaunching();
    }

    // The program's end, once its event loop returned.
    void quit()
    {
        m_delegate->applicationShouldTerminate();
        m_delegate.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    DiaryDatabaseController* database() const { return m_delegate->databaseController(); }

    bool mainWindowShown() const
    {
        MainWindowController* controller = m_delegate->mainWindowController();
        return controller && controller->isWindowLoaded() && controller->window()->isVisible();
    }

    PreferenceWindowController* preferences() const { return qobject_cast<PreferenceWindowController*>(m_delegate->preferenceWindowController()); }

    // The Preferences menu item, then the diary pane.
    DatabasePreferenceViewController* openDatabasePane()
    {
        m_delegate->mainMenu()->validateAll();
        QAction* item = m_delegate->mainMenu()->action(MainMenu::Item::Preferences);
        if (!item->isEnabled())
            return nullptr;
        item->trigger();
        PreferenceWindowController* window = preferences();
        if (!window || !window->window()->isVisible())
            return nullptr;
        window->selectItem(PreferenceWindowController::databaseItemIdentifier);
        return qobject_cast<DatabasePreferenceViewController*>(window->currentPane());
    }

    template <class Sheet>
    Sheet* sheetOn(QWidget* window)
    {
        Sheet* sheet = nullptr;
        [&] { QTRY_VERIFY((sheet = preferencetest::attachedSheetController<Sheet>(window)) != nullptr); }();
        return sheet;
    }

    // A launch of a protected diary: asked first, a wrong password refused, the right one let in.
    void launchAndAnswerThePassword(const QString& wrong, const QString& right)
    {
        launch();
        QVERIFY(!database()->loaded());
        DiaryDatabasePasswordWindowController* asking = m_delegate->passwordWindow();
        QVERIFY(asking && asking->window()->isVisible());
        // Its entry and buttons are in the window, where the user can reach them.
        const QRect inside = asking->window()->contentView()->rect();
        for (QWidget* part : {static_cast<QWidget*>(asking->textField()), static_cast<QWidget*>(asking->okButton()), static_cast<QWidget*>(asking->cancelButton())})
            QVERIFY2(inside.contains(part->geometry()), qPrintable(QStringLiteral("%1 outside").arg(part->metaObject()->className())));
        QVERIFY(asking->descriptionTextField()->geometry().bottom() < asking->textField()->y());
        QVERIFY(!m_delegate->passwordWindowControllerTryPassword(asking, wrong));
        QVERIFY(!database()->loaded());
        QVERIFY(m_delegate->passwordWindowControllerTryPassword(asking, right));
        QVERIFY(database()->loaded());
        QVERIFY(mainWindowShown());
    }

private Q_SLOTS:
    void initTestCase()
    {
        sys::InstallLayout::setProgramDirectory(m_programFolder.path());
        foundation::ClassRegistry& registry = foundation::ClassRegistry::shared();
        registry.registerClass<PreferenceWindowController>();
        registry.registerClass<ElementInfoConfigurationSheetController>();
    }

    void init()
    {
        QDir(DiaryDatabaseController::databasePath()).removeRecursively();
        foundation::UserDefaults::standard().remove(PreferenceWindowController::selectedItemDefaultsKey);
        ProgressIndicator::sharedIndicator().setAllowVisible(true);
    }

    void cleanup()
    {
        if (m_delegate)
            quit();
        foundation::UserDefaults::standard().setLaunchArguments({});
    }

    void thePasswordIsSetAskedForChangedAndRemovedAcrossRestarts()
    {
        launch();
        QVERIFY(mainWindowShown());
        DatabasePreferenceViewController* pane = openDatabasePane();
        QVERIFY(pane);
        pane->addPasswordButton()->click();
        auto* add = sheetOn<AddPasswordSheetController>(preferences()->window());
        QVERIFY(add);
        preferencetest::type(add->passwordTextField(), firstPassword);
        preferencetest::type(add->passwordConfirmTextField(), firstPassword);
        add->setButton()->click();
        QTRY_VERIFY(!appkit::attachedSheet(preferences()->window()));
        QVERIFY(pane->removePasswordButton()->isEnabled());
        quit();

        launchAndAnswerThePassword(secondPassword, firstPassword);
        // The window opens on the pane chosen last.
        pane = openDatabasePane();
        QVERIFY(pane);
        QCOMPARE(preferences()->selectedItemIdentifier(), PreferenceWindowController::databaseItemIdentifier);
        QVERIFY(pane->changePasswordButton()->isEnabled());
        pane->changePasswordButton()->click();
        auto* change = sheetOn<ChangePasswordSheetController>(preferences()->window());
        QVERIFY(change);
        preferencetest::type(change->currentPasswordTextField(), firstPassword);
        preferencetest::type(change->passwordTextField(), secondPassword);
        preferencetest::type(change->passwordConfirmTextField(), secondPassword);
        change->setButton()->click();
        QTRY_VERIFY(!appkit::attachedSheet(preferences()->window()));
        quit();

        launchAndAnswerThePassword(firstPassword, secondPassword);
        pane = openDatabasePane();
        pane->removePasswordButton()->click();
        auto* remove = sheetOn<RemovePasswordSheetController>(preferences()->window());
        QVERIFY(remove);
        preferencetest::type(remove->currentPasswordTextField(), secondPassword);
        remove->ok();
        QTRY_VERIFY(!appkit::attachedSheet(preferences()->window()));
        QVERIFY(pane->addPasswordButton()->isEnabled());
        quit();

        // Not asked any more.
        launch();
        QVERIFY(!m_delegate->passwordWindow());
        QVERIFY(database()->loaded());
        QVERIFY(mainWindowShown());
    }

    void theDiaryIsDeletedWhileASheetIsOpen_data()
    {
        QTest::addColumn<bool>("onPreferenceWindow");
        QTest::newRow("a sheet on the main window") << false;
        QTest::newRow("a sheet on the preference window") << true;
    }

    // Confirmed, the diary goes and a new, empty one is shown; the sheet open at the time ends
    // with its window and leaves nothing behind in the new diary.
    void theDiaryIsDeletedWhileASheetIsOpen()
    {
        QFETCH(bool, onPreferenceWindow);
        launch();
        database()->diary()->dayWithDate(day(2021, 3, 4));
        QVERIFY(database()->context()->save());
        DatabasePreferenceViewController* pane = openDatabasePane();
        QVERIFY(pane);
        QPointer<appkit::WindowController> oldPreferences = m_delegate->preferenceWindowController();
        QPointer<MainWindowController> oldMain = m_delegate->mainWindowController();

        QPointer<QWidget> sheetWindow;
        if (onPreferenceWindow) {
            // Typed, but not set when the diary goes.
            pane->addPasswordButton()->click();
            auto* add = sheetOn<AddPasswordSheetController>(preferences()->window());
            QVERIFY(add);
            preferencetest::type(add->passwordTextField(), firstPassword);
            preferencetest::type(add->passwordConfirmTextField(), firstPassword);
            sheetWindow = appkit::attachedSheet(preferences()->window());
        } else {
            auto* alert = new AlertSheet;
            alert->setMessage(QStringLiteral("Empty this day?"));
            alert->addOKButton();
            alert->addCancelButton();
            alert->beginSheetModalForWindow(oldMain->window());
            QTRY_VERIFY(appkit::attachedSheet(oldMain->window()));
            sheetWindow = appkit::attachedSheet(oldMain->window());
        }

        // The request that the pane's delete button posts.
        foundation::NotificationCenter::defaultCenter().post(DatabasePreferenceViewController::deleteDatabaseNotificationName, database());
        QCOMPARE(m_alerts->shown.size(), 1);
        QVERIFY(database()->loaded());
        QVERIFY(!database()->diary()->dayWithDate(day(2021, 3, 4), false));
        QVERIFY(mainWindowShown());
        QVERIFY(m_delegate->mainWindowController() != oldMain);
        QVERIFY(!m_delegate->preferenceWindowController());
        QTRY_VERIFY(!sheetWindow || !sheetWindow->isVisible());
        QTRY_VERIFY(!oldPreferences);
        QTRY_VERIFY(!oldMain);
        QVERIFY(!database()->isPasswordProtected());

        // The new diary's pane works on the new store.
        pane = openDatabasePane();
        QVERIFY(pane);
        QVERIFY(pane->addPasswordButton()->isEnabled());
        QCOMPARE(pane->databaseController(), database());
    }

    void thePreferenceWindowOpensFromTheMenuTheAgentAndTheLaunchOption()
    {
        launch();
        QVERIFY(mainWindowShown());
        QVERIFY(!preferences());
        m_delegate->mainMenu()->validateAll();
        QVERIFY(m_delegate->mainMenu()->action(MainMenu::Item::Preferences)->isEnabled());
        m_delegate->mainMenu()->action(MainMenu::Item::Preferences)->trigger();
        QVERIFY(preferences() && preferences()->window()->isVisible());
        PreferenceWindowController* first = preferences();
        preferences()->window()->hide();

        // The agent's Preferences command, posted to the program that runs.
        QVERIFY(sys::DistributedNotificationCenter::defaultCenter().post(ProgramNotifications::openPreferences));
        QTRY_VERIFY(preferences()->window()->isVisible());
        QCOMPARE(preferences(), first);
        quit();

        // The option the agent launches the program with when it does not run.
        foundation::UserDefaults::standard().setLaunchArguments({QStringLiteral("-openpreferences"), QStringLiteral("1")});
        launch();
        QVERIFY(database()->loaded());
        QVERIFY(preferences() && preferences()->window()->isVisible());
        QVERIFY(!mainWindowShown());
        QCOMPARE(preferences()->selectedItemIdentifier(), PreferenceWindowController::pageConfigurationItemIdentifier);
    }

    void theProgramsKeysWorkWhileThePreferenceWindowIsActive()
    {
        launch();
        QVERIFY(openDatabasePane());
        QWidget* window = preferences()->window();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));

        const auto keysOf = [this](MainMenu::Item item) { return m_delegate->mainMenu()->action(item)->shortcut(); };
        QTest::keySequence(window, keysOf(MainMenu::Item::CloseWindow));
        QTRY_VERIFY(!window->isVisible());
        QVERIFY(mainWindowShown());

        QVERIFY(openDatabasePane());
        QVERIFY(window->isVisible());
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        QCOMPARE(m_terminations, 0);
        QTest::keySequence(window, keysOf(MainMenu::Item::Quit));
        QTRY_VERIFY(m_terminations > 0);
    }
};

LORVENDALE_TEST_MAIN(PreferenceFlowsTest)
#include "tst_preferenceflows.moc"
