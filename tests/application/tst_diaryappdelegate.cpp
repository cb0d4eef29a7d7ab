#include "support/TestEnvironment.h"

#include "../shell/FakeAgentEnvironment.h"

#include "Core/configuration/ConfigurationNode.h"
#include "Core/model/Diary.h"
#include "Core/registry/ElementInfo.h"
#include "Core/store/ApplicationSupportDirectory.h"
#include "Core/store/CoreDatabase.h"
#include "MacOS/shell/agent/AgentUsage.h"
#include "MacOS/shell/application/DiaryAppDelegate.h"
#include "MacOS/shell/database/DiaryDatabaseController.h"
#include "MacOS/shell/mainwindow/MainWindowController.h"
#include "MacOS/shell/neighbours/Neighbours.h"
#include "MacOS/shell/progress/ProgressIndicator.h"
#include "MacOS/shell/progress/ProgressWindowController.h"
#include "platform/appkit/Window.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/objectstore/Context.h"
#include "platform/system/DistributedNotificationCenter.h"
#include "platform/system/InstallLayout.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Everything that happened, in order: the pretend agent's requests and launches, the collectors,
// whether the store was held at each moment.
QStringList& journal()
{
    static QStringList lines;
    return lines;
}

// Notes when the running agent is asked to take the store, and whether this process still
// held it then.
class JournalingLink : public AgentLink {
public:
    JournalingLink(std::unique_ptr<AgentLink> link, std::function<QString()> storeState) : m_link(std::move(link)), m_storeState(std::move(storeState)) {}
    QString agentName() const override { return m_link->agentName(); }
    bool test(QString* why) override { return m_link->test(why); }
    bool terminate(QString* why) override { return m_link->terminate(why); }
    bool connectToDatabase(QString* why) override
    {
        journal().append(QStringLiteral("agent asked to connect, store ") + m_storeState());
        return m_link->connectToDatabase(why);
    }
    bool disconnectFromDatabase(const QString& callbackName, QString* why) override { return m_link->disconnectFromDatabase(callbackName, why); }

private:
    std::unique_ptr<AgentLink> m_link;
    std::function<QString()> m_storeState;
};

// The pretend agent of one launch; it notes whether this process still held the store when the
// agent was launched or asked to take it.
class JournalingAgentEnvironment : public FakeAgentEnvironment {
public:
    std::function<bool()> storeHeld;

    QString storeState() const { return storeHeld && storeHeld() ? QStringLiteral("held") : QStringLiteral("free"); }

    bool launchAgent(bool connectToDatabase, QString* why) override
    {
        journal().append(QStringLiteral("agent launched to %1, store %2")
                             .arg(connectToDatabase ? QStringLiteral("connect") : QStringLiteral("disconnect"), storeState()));
        return FakeAgentEnvironment::launchAgent(connectToDatabase, why);
    }

    std::unique_ptr<AgentLink> connectToAgent(QString* why) override
    {
        std::unique_ptr<AgentLink> link = FakeAgentEnvironment::connectToAgent(why);
        if (!link)
            return nullptr;
        return std::make_unique<JournalingLink>(std::move(link), [this] { return storeState(); });
    }
};

// Answers the alerts as the test says and notes them.
class ScriptedAlerts : public ModalAlerts {
public:
    QList<Alert> shown;
    bool answer = true;
    bool runModal(const Alert& alert) override
    {
        shown.append(alert);
        return answer;
    }
};

} // namespace

// The collectors of the program, as the collectors part will offer them.
class DaemonDataCollectorManager : public QObject, public DiaryInitializable, public CollectorManagement {
    Q_OBJECT
public:
    Q_INVOKABLE DaemonDataCollectorManager() = default;
    bool initWithDiary(Diary* diary) override { return diary != nullptr; }
    void start() override { journal().append(QStringLiteral("collectors started")); }
    void stop() override { journal().append(QStringLiteral("collectors stopped")); }
};

// The main program from launch to quit, with a pretend agent.
class DiaryAppDelegateTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_programFolder;
    std::unique_ptr<DiaryAppDelegate> m_delegate;
    JournalingAgentEnvironment* m_environment = nullptr;
    std::shared_ptr<ScriptedAlerts> m_alerts;
    int m_terminations = 0;
    ConfigurationNode m_general{AgentUsage::nodeKey};

    void makeDelegate()
    {
        m_alerts = std::make_shared<ScriptedAlerts>();
        DiaryAppDelegate::Dependencies dependencies;
        dependencies.alerts = m_alerts;
        dependencies.makeDaemonController = [this](DaemonControllerDelegate* delegate) {
            auto environment = std::make_unique<JournalingAgentEnvironment>();
            environment->storeHeld = [this] { return m_delegate && m_delegate->databaseController()->loaded(); };
            m_environment = environment.get();
            return std::make_unique<DaemonController>(delegate, std::make_unique<GeneralConfigurationAgentUsage>(), std::move(environment));
        };
        dependencies.terminate = [this] {
            ++m_terminations;
            m_delegate->applicationShouldTerminate();
        };
        m_delegate = std::make_unique<DiaryAppDelegate>(std::move(dependencies));
    }

    void launch()
    {
        makeDelegate();
        m_delegate->applicationDidFinishLaunching();
    }

    DiaryDatabaseController* database() const { return m_delegate->databaseController(); }

    bool mainWindowShown() const
    {
        MainWindowController* controller = m_delegate->mainWindowController();
        return controller && controller->isWindowLoaded() && controller->window()->isVisible();
    }

    static int count(store::Context* context, const QString& entity)
    {
        store::FetchRequest request;
        request.entity = context->model().entity(entity);
        return int(context->execute(request).value_or(QList<store::ManagedObject*>()).size());
    }

    void protectStore(const QString& password)
    {
        DiaryDatabaseController controller;
        QVERIFY(controller.loadDatabase());
        QVERIFY(controller.setStorePassword(password));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Nothing of this installation may be ended by the launches here.
        sys::InstallLayout::setProgramDirectory(m_programFolder.path());
        foundation::ClassRegistry::shared().registerClass<DaemonDataCollectorManager>();
    }

    void init()
    {
        QDir(DiaryDatabaseController::databasePath()).removeRecursively();
        m_general.setValue(QVariant(), AgentUsage::key);
        journal().clear();
        m_terminations = 0;
        ProgressIndicator::sharedIndicator().setAllowVisible(true);
    }

    void cleanup()
    {
        if (m_delegate && !m_delegate->isTerminating())
            m_delegate->applicationShouldTerminate();
        m_delegate.reset();
        m_environment = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        foundation::UserDefaults::standard().setLaunchArguments({});
    }

    void oldAgentSettingsBecomeAgentUsage_data()
    {
        QTest::addColumn<QVariant>("useDaemon");
        QTest::addColumn<QVariant>("asked");
        QTest::addColumn<QVariant>("agentUsage");
        QTest::newRow("asked only") << QVariant() << QVariant(true) << QVariant(AgentUsage::always);
        QTest::newRow("use") << QVariant(true) << QVariant() << QVariant(AgentUsage::always);
        QTest::newRow("do not use") << QVariant(false) << QVariant(true) << QVariant(AgentUsage::never);
        QTest::newRow("neither") << QVariant() << QVariant() << QVariant();
    }

    void oldAgentSettingsBecomeAgentUsage()
    {
        QFETCH(QVariant, useDaemon);
        QFETCH(QVariant, asked);
        QFETCH(QVariant, agentUsage);
        m_general.setValue(useDaemon, DiaryAppDelegate::useDaemonKey);
        m_general.setValue(asked, DiaryAppDelegate::askedUserToUseDaemonKey);
        DiaryAppDelegate::migrateOldAgentSettings();
        QCOMPARE(m_general.value(AgentUsage::key), agentUsage);
        QVERIFY(!m_general.containsValueForKey(DiaryAppDelegate::useDaemonKey));
        QVERIFY(!m_general.containsValueForKey(DiaryAppDelegate::askedUserToUseDaemonKey));
    }

    void theUsageLogQuestionIsAskedOnce()
    {
        const QString log = QDir(ApplicationSupportDirectory::path()).filePath(QStringLiteral("usage.log"));
        QFile file(log);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("launched\n");
        file.close();
        m_general.setValue(false, DiaryAppDelegate::allowSendingDebugInfoKey);
        makeDelegate();
        m_delegate->askForUsageDataConsent();
        QVERIFY(m_alerts->shown.isEmpty());
        QVERIFY(QFile::exists(log));

        m_general.setValue(QVariant(), DiaryAppDelegate::allowSendingDebugInfoKey);
        m_alerts->answer = false;
        m_delegate->askForUsageDataConsent();
        QCOMPARE(m_alerts->shown.size(), 1);
        QCOMPARE(m_alerts->shown.first().defaultButton, QStringLiteral("Send"));
        QCOMPARE(m_general.value(DiaryAppDelegate::allowSendingDebugInfoKey), QVariant(false));
        m_delegate->askForUsageDataConsent();
        QCOMPARE(m_alerts->shown.size(), 1);
        QFile::remove(log);
    }

    void aLaunchWithoutAgentLoadsANewDiaryAndShowsTheWindow()
    {
        launch();
        QVERIFY(database()->loaded());
        QCOMPARE(journal(), (QStringList{QStringLiteral("agent launched to disconnect, store free"), QStringLiteral("collectors started")}));
        QVERIFY(mainWindowShown());
        QCOMPARE(ProgressIndicator::sharedIndicator().depth(), 0);
        QVERIFY(!m_delegate->mainMenu()->developerMenu());
        // A new store got its defaults.
        QCOMPARE(count(database()->context(), QStringLiteral("Bookmark")), 1);
        QCOMPARE(count(database()->context(), QStringLiteral("PredicateSearch")), 1);
        QVERIFY(!database()->context()->hasChanges());
        QVERIFY(ElementInfo::defaultElementsConfigured());
    }

    void theStoreIsLoadedOnlyOnceTheRunningAgentLetGo()
    {
        // The agent runs before the delegate launches.
        DiaryAppDelegate::Dependencies dependencies;
        m_alerts = std::make_shared<ScriptedAlerts>();
        dependencies.alerts = m_alerts;
        qint64 agent = 0;
        dependencies.makeDaemonController = [this, &agent](DaemonControllerDelegate* delegate) {
            auto environment = std::make_unique<JournalingAgentEnvironment>();
            agent = environment->addAgent();
            m_environment = environment.get();
            return std::make_unique<DaemonController>(delegate, std::make_unique<GeneralConfigurationAgentUsage>(), std::move(environment));
        };
        dependencies.terminate = [this] { m_delegate->applicationShouldTerminate(); };
        m_delegate = std::make_unique<DiaryAppDelegate>(std::move(dependencies));
        m_delegate->applicationDidFinishLaunching();
        QVERIFY(m_environment->events.contains(QStringLiteral("disconnectFromDatabase :1.main %1").arg(agent)));
        QVERIFY(!database()->loaded());
        QVERIFY(!mainWindowShown());
        m_environment->confirmFrom(agent);
        QVERIFY(database()->loaded());
        QVERIFY(mainWindowShown());
    }

    void aProtectedStoreAsksForItsPasswordFirst()
    {
        protectStore(QStringLiteral("open sesame"));
        launch();
        QVERIFY(!database()->loaded());
        DiaryDatabasePasswordWindowController* window = m_delegate->passwordWindow();
        QVERIFY(window && window->window()->isVisible());
        QVERIFY(!ProgressIndicator::sharedIndicator().allowVisible());
        QVERIFY(!m_delegate->passwordWindowControllerTryPassword(window, QStringLiteral("open sesame!")));
        QVERIFY(!database()->loaded());
        QVERIFY(m_delegate->passwordWindow());
        QVERIFY(!ProgressIndicator::sharedIndicator().allowVisible());

        QVERIFY(m_delegate->passwordWindowControllerTryPassword(window, QStringLiteral("open sesame")));
        QVERIFY(database()->loaded());
        QVERIFY(!m_delegate->passwordWindow());
        QVERIFY(ProgressIndicator::sharedIndicator().allowVisible());
        QVERIFY(mainWindowShown());
    }

    void cancellingThePasswordQuitsAndHandsTheStoreBack()
    {
        protectStore(QStringLiteral("open sesame"));
        launch();
        m_delegate->passwordWindowControllerCanceled(m_delegate->passwordWindow());
        QCOMPARE(m_terminations, 1);
        QVERIFY(!database()->loaded());
        QCOMPARE(journal().last(), QStringLiteral("agent asked to connect, store free"));
    }

    void aStoreWhoseSettingsCannotBeReadIsNotOpened()
    {
        QDir().mkpath(DiaryDatabaseController::databasePath());
        QFile garbage(CoreDatabase::storeURLForDirectoryPath(DiaryDatabaseController::databasePath()));
        QVERIFY(garbage.open(QIODevice::WriteOnly));
        garbage.write(QByteArray(2048, 'z'));
        garbage.close();
        launch();
        QCOMPARE(m_alerts->shown.size(), 1);
        QCOMPARE(m_alerts->shown.first().message, QStringLiteral("Unable to launch Lorvendale"));
        QVERIFY(m_alerts->shown.first().informativeText.contains(QStringLiteral("cannot tell whether the diary asks for a password")));
        QCOMPARE(m_terminations, 1);
        QVERIFY(!database()->loaded());
        QVERIFY(!m_delegate->passwordWindow());
    }

    void theOptionOpenPreferencesShowsNoMainWindow()
    {
        foundation::UserDefaults::standard().setLaunchArguments({QStringLiteral("-openpreferences"), QStringLiteral("1")});
        launch();
        QVERIFY(database()->loaded());
        QVERIFY(m_delegate->mainWindowController());
        QVERIFY(!mainWindowShown());
    }

    void quittingSavesAndUnloadsBeforeTheAgentTakesTheStore_data()
    {
        QTest::addColumn<QString>("usage");
        QTest::addColumn<QString>("lastEvent");
        QTest::newRow("always") << AgentUsage::always << QStringLiteral("agent asked to connect, store free");
        QTest::newRow("only while running") << AgentUsage::onlyWhenLorvendaleIsRunning << QStringLiteral("collectors stopped");
        QTest::newRow("never") << AgentUsage::never << QStringLiteral("collectors stopped");
    }

    void quittingSavesAndUnloadsBeforeTheAgentTakesTheStore()
    {
        QFETCH(QString, usage);
        QFETCH(QString, lastEvent);
        m_general.setValue(usage, AgentUsage::key);
        launch();
        QVERIFY(database()->loaded());
        // A change the autosave has not written yet.
        Diary* diary = database()->diary();
        diary->dayWithDate(QDateTime(QDate(2024, 2, 29), QTime(0, 0), Qt::UTC));
        QVERIFY(database()->context()->hasChanges());
        m_delegate->applicationShouldTerminate();
        QVERIFY(!database()->loaded());
        QCOMPARE(journal().last(), lastEvent);
        if (usage != AgentUsage::always)
            QVERIFY(m_environment->agents.isEmpty());

        DiaryDatabaseController reopened;
        QVERIFY(reopened.loadDatabase());
        QVERIFY(reopened.diary()->dayWithDate(QDateTime(QDate(2024, 2, 29), QTime(0, 0), Qt::UTC), false));
    }

    void deletingTheDiaryStartsAnEmptyOne()
    {
        launch();
        Diary* diary = database()->diary();
        diary->dayWithDate(QDateTime(QDate(2022, 1, 1), QTime(0, 0), Qt::UTC));
        QVERIFY(database()->context()->save());
        QPointer<MainWindowController> oldWindow = m_delegate->mainWindowController();
        const QString oldDaemonData = QDir(ApplicationSupportDirectory::path()).filePath(DiaryAppDelegate::oldDaemonFolderName);
        QVERIFY(QDir().mkpath(oldDaemonData + QStringLiteral("/inner")));

        // Asked first; no is no.
        m_alerts->answer = false;
        foundation::NotificationCenter::defaultCenter().post(DiaryAppDelegate::deleteDatabaseNotificationName, database());
        QCOMPARE(m_alerts->shown.size(), 1);
        QVERIFY(database()->diary()->dayWithDate(QDateTime(QDate(2022, 1, 1), QTime(0, 0), Qt::UTC), false));

        m_alerts->answer = true;
        foundation::NotificationCenter::defaultCenter().post(DiaryAppDelegate::deleteDatabaseNotificationName, database());
        QCOMPARE(m_alerts->shown.size(), 2);
        QVERIFY(database()->loaded());
        QVERIFY(!database()->diary()->dayWithDate(QDateTime(QDate(2022, 1, 1), QTime(0, 0), Qt::UTC), false));
        QCOMPARE(count(database()->context(), QStringLiteral("Day")), 0);
        QCOMPARE(count(database()->context(), QStringLiteral("Bookmark")), 1);
        QVERIFY(!QFileInfo::exists(oldDaemonData));
        QVERIFY(m_delegate->mainWindowController() != oldWindow);
        QVERIFY(mainWindowShown());
        QVERIFY(!ProgressIndicator::sharedIndicator().allowVisible());
        QCOMPARE(journal().count(QStringLiteral("collectors started")), 2);
        // The new diary's window is the one that hears the next deletion request.
        QTRY_VERIFY(!oldWindow);
    }

    void anUpdateInstallLetsGoOfTheStoreAndTakesItBack()
    {
        launch();
        const int agentEvents = m_environment->events.size();
        m_delegate->prepareForUpdateInstall();
        QVERIFY(!database()->loaded());
        QVERIFY(!m_delegate->mainWindowController());
        QCOMPARE(m_environment->events.size(), agentEvents);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("startup because auto update failed")));
        m_delegate->updateInstallFailed();
        QVERIFY(database()->loaded());
        QVERIFY(mainWindowShown());
    }

    void theQuickStartGuideFollowsTheLanguage_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("guide");
        QTest::newRow("German") << QStringLiteral("de_DE") << QStringLiteral("QuickStart-DE.pdf");
        QTest::newRow("Dutch in Germany") << QStringLiteral("nl_DE") << QStringLiteral("QuickStart-DE.pdf");
        QTest::newRow("English") << QStringLiteral("en_US") << QStringLiteral("QuickStart.pdf");
    }

    void theQuickStartGuideFollowsTheLanguage()
    {
        QFETCH(QString, locale);
        QFETCH(QString, guide);
        QCOMPARE(DiaryAppDelegate::quickStartGuideNameForLocale(locale), guide);
    }

    void theAboutTextNamesItsPeople()
    {
        const QString credits = DiaryAppDelegate::creditsText();
        QVERIFY(credits.contains(QStringLiteral("<b>Programming</b>")));
        QVERIFY(credits.contains(QStringLiteral("Dutch<br>")));
        foundation::UserDefaults::standard().setValue(QStringLiteral("MakerWebSiteURL"), QStringLiteral("https://example.org"));
        QVERIFY(DiaryAppDelegate::creditsText().contains(QStringLiteral("<a href=\"https://example.org\">")));
        foundation::UserDefaults::standard().remove(QStringLiteral("MakerWebSiteURL"));
    }
};

LORVENDALE_TEST_MAIN(DiaryAppDelegateTest)
#include "tst_diaryappdelegate.moc"
