#include "../corestore/DiaryStores.h"
#include "../corestore/FullDisk.h"
#include "support/FilePermissions.h"
#include "support/TestEnvironment.h"

#include "../shell/FakeAgentEnvironment.h"

#include "Core/configuration/ConfigurationNode.h"
#include "Core/model/Diary.h"
#include "Core/registry/ElementInfo.h"
#include "Core/store/ApplicationSupportDirectory.h"
#include "Core/store/ContextAdditions.h"
#include "Core/store/CoreDatabase.h"
#include "MacOS/shell/agent/AgentUsage.h"
#include "MacOS/shell/application/DiaryAppDelegate.h"
#include "MacOS/shell/application/MakerAddresses.h"
#include "MacOS/shell/application/OldStorageConversion.h"
#include "MacOS/shell/database/DiaryDatabaseController.h"
#include "MacOS/shell/mainwindow/MainWindowController.h"
#include "MacOS/shell/neighbours/Neighbours.h"
#include "MacOS/shell/progress/ProgressIndicator.h"
#include "MacOS/shell/progress/ProgressWindowController.h"
#include "platform/appkit/Window.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kestromac/KSAutoUpdate.h"
#include "platform/kestromac/KSNewsletterSubscription.h"
#include "platform/objectstore/Context.h"
#include "platform/foundation/ApplicationRun.h"
#include "platform/system/DistributedNotificationCenter.h"
#include "platform/system/ExclusiveFileLock.h"
#include "platform/system/InstallLayout.h"
#include "platform/system/TerminationSignals.h"

#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QEventLoop>
#include <QFile>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <sqlite3.h>

#include <csignal>
#include <unistd.h>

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

// Answers the alerts at once as the test says and notes them. With whileShown, an alert is never
// answered: it stays open while the given thing happens on the next turn of the event loop.
// With answerLater, the answers wait until the test gives them (answerNext), as the user would.
class ScriptedAlerts : public ModalAlerts {
public:
    QList<Alert> shown;
    bool answer = true;
    std::function<void()> whileShown;
    bool answerLater = false;
    QList<Answer> waiting;

    void show(const Alert& alert, QObject*, Answer answered) override
    {
        shown.append(alert);
        if (whileShown)
            QTimer::singleShot(0, whileShown);
        else if (answerLater)
            waiting.append(std::move(answered));
        else if (answered)
            answered(answer);
    }

    bool answerNext(bool defaultButton)
    {
        if (waiting.isEmpty())
            return false;
        const Answer answered = waiting.takeFirst();
        if (answered)
            answered(defaultButton);
        return true;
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

// A search engine that can be told to refuse the next store.
class RefusingSearchEngine : public QObject, public StoreSearchEngine {
    Q_OBJECT
public:
    static inline bool refuse = false;
    Q_INVOKABLE RefusingSearchEngine() = default;
    bool initWithPath(const QString&, store::Context*) override { return !refuse; }
};

// A preference window, as the preferences part will offer it.
class PreferenceWindowStandIn : public appkit::WindowController, public DatabaseControllerInitializable {
    Q_OBJECT
public:
    Q_INVOKABLE PreferenceWindowStandIn() = default;
    bool initWithDatabase(DiaryDatabaseController* database) override { return database != nullptr; }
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
    int m_exitStatus = 0;
    ConfigurationNode m_general{AgentUsage::nodeKey};

    // With a run, the delegate asks that run to end; otherwise the test plays the run: it notes
    // the request, and ends the program (endRun) where the test says.
    void makeDelegate(foundation::ApplicationRun* run = nullptr)
    {
        m_terminations = 0;
        m_exitStatus = 0;
        m_alerts = std::make_shared<ScriptedAlerts>();
        DiaryAppDelegate::Dependencies dependencies;
        dependencies.alerts = m_alerts;
        dependencies.makeDaemonController = [this](DaemonControllerDelegate* delegate) {
            auto environment = std::make_unique<JournalingAgentEnvironment>();
            environment->storeHeld = [this] { return m_delegate && m_delegate->databaseController()->loaded(); };
            m_environment = environment.get();
            return std::make_unique<DaemonController>(delegate, std::make_unique<GeneralConfigurationAgentUsage>(), std::move(environment));
        };
        if (run) {
            dependencies.terminate = [run](int status) { run->terminate(status); };
            dependencies.isTerminating = [run] { return run->isTerminating(); };
        } else {
            dependencies.terminate = [this](int status) {
                if (m_terminations++ == 0)
                    m_exitStatus = status;
            };
            dependencies.isTerminating = [this] { return m_terminations > 0; };
        }
        m_delegate = std::make_unique<DiaryAppDelegate>(std::move(dependencies));
    }

    // What the program's run does once its event loop has returned.
    void endRun()
    {
        m_delegate->applicationShouldTerminate();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void launch()
    {
        makeDelegate();
        m_delegate->applicationDidFinishLaunching();
    }

    DiaryDatabaseController* database() const { return m_delegate->databaseController(); }

    // As the menu shows the item when it opens.
    static bool isEnabled(MainMenu& menu, MainMenu::Item item)
    {
        menu.validateAll();
        return menu.action(item)->isEnabled();
    }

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

    // Read from the store file itself.
    static int topicsNamedInTheFile(const QString& name)
    {
        sqlite3* db = nullptr;
        const QByteArray file = CoreDatabase::storeURLForDirectoryPath(DiaryDatabaseController::databasePath()).toUtf8();
        int found = -1;
        if (sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* statement = nullptr;
            if (sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM ZTOPIC WHERE ZNAME = ?", -1, &statement, nullptr) == SQLITE_OK) {
                const QByteArray text = name.toUtf8();
                sqlite3_bind_text(statement, 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
                if (sqlite3_step(statement) == SQLITE_ROW)
                    found = sqlite3_column_int(statement, 0);
            }
            sqlite3_finalize(statement);
        }
        sqlite3_close(db);
        return found;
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
        m_exitStatus = 0;
        ProgressIndicator::sharedIndicator().setAllowVisible(true);
    }

    void cleanup()
    {
        if (m_delegate)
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
        int launchesGoneOn = 0;
        const auto goOn = [&launchesGoneOn] { ++launchesGoneOn; };
        m_delegate->askForUsageDataConsent(goOn);
        QVERIFY(m_alerts->shown.isEmpty());
        QVERIFY(QFile::exists(log));
        QCOMPARE(launchesGoneOn, 1);

        m_general.setValue(QVariant(), DiaryAppDelegate::allowSendingDebugInfoKey);
        m_alerts->answer = false;
        m_delegate->askForUsageDataConsent(goOn);
        QCOMPARE(m_alerts->shown.size(), 1);
        QCOMPARE(m_alerts->shown.first().defaultButton, QStringLiteral("Send"));
        QCOMPARE(m_general.value(DiaryAppDelegate::allowSendingDebugInfoKey), QVariant(false));
        QCOMPARE(launchesGoneOn, 2);
        m_delegate->askForUsageDataConsent(goOn);
        QCOMPARE(m_alerts->shown.size(), 1);
        QCOMPARE(launchesGoneOn, 3);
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

    // A first launch that found the store in use left the folder with its lock file alone.
    void aStoreFolderWithOnlyItsLockFileIsANewDiary()
    {
        QVERIFY(QDir().mkpath(DiaryDatabaseController::databasePath()));
        {
            sys::ExclusiveFileLock otherHolder(CoreDatabase::lockURLForDirectoryPath(DiaryDatabaseController::databasePath()));
            QVERIFY(otherHolder.tryLock());
            launch();
            QCOMPARE(m_alerts->shown.size(), 1);
            QCOMPARE(m_terminations, 1);
            endRun();
        }
        QCOMPARE(QDir(DiaryDatabaseController::databasePath()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("Store.lock")});
        launch();
        QVERIFY(database()->loaded());
        QCOMPARE(count(database()->context(), QStringLiteral("Bookmark")), 1);
        QCOMPARE(count(database()->context(), QStringLiteral("PredicateSearch")), 1);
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
        dependencies.terminate = [this](int) { ++m_terminations; };
        dependencies.isTerminating = [this] { return m_terminations > 0; };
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
        endRun();
        QVERIFY(!database()->loaded());
        QCOMPARE(journal().last(), QStringLiteral("agent asked to connect, store free"));
    }

    static void writeGarbageStore()
    {
        QDir().mkpath(DiaryDatabaseController::databasePath());
        QFile garbage(CoreDatabase::storeURLForDirectoryPath(DiaryDatabaseController::databasePath()));
        QVERIFY(garbage.open(QIODevice::WriteOnly));
        garbage.write(QByteArray(2048, 'z'));
    }

    void aStoreWhoseSettingsCannotBeReadIsNotOpened()
    {
        writeGarbageStore();
        launch();
        QCOMPARE(m_alerts->shown.size(), 1);
        QCOMPARE(m_alerts->shown.first().message, QStringLiteral("Unable to launch Lorvendale"));
        QVERIFY(m_alerts->shown.first().informativeText.contains(QStringLiteral("cannot tell whether the diary asks for a password")));
        QCOMPARE(m_terminations, 1);
        QVERIFY(!database()->loaded());
        QVERIFY(!m_delegate->passwordWindow());
    }

    void aTerminationSignalDuringALaunchFailureAlertEndsTheProgramAfterIt_data()
    {
        QTest::addColumn<bool>("storeInUse");
        QTest::newRow("the diary is in use by another program") << true;
        QTest::newRow("the store's settings cannot be read") << false;
    }

    // The signal comes while the alert is open: the program ends once the launch that showed
    // the alert has returned, never inside it, and the alert goes unanswered.
    void aTerminationSignalDuringALaunchFailureAlertEndsTheProgramAfterIt()
    {
        QFETCH(bool, storeInUse);
        std::unique_ptr<sys::ExclusiveFileLock> otherHolder;
        if (storeInUse) {
            QDir().mkpath(DiaryDatabaseController::databasePath());
            otherHolder = std::make_unique<sys::ExclusiveFileLock>(CoreDatabase::lockURLForDirectoryPath(DiaryDatabaseController::databasePath()));
            QVERIFY(otherHolder->tryLock());
        } else {
            writeGarbageStore();
        }
        foundation::ApplicationRun run([this] { m_delegate->applicationShouldTerminate(); });
        const sys::TerminationSignals signals([&run](int) { run.terminate(); });
        QVERIFY(signals.isActive());
        makeDelegate(&run);
        m_alerts->whileShown = [] { ::kill(::getpid(), SIGTERM); };
        QTimer::singleShot(0, m_delegate.get(), [this] { m_delegate->applicationDidFinishLaunching(); });

        QCOMPARE(run.exec(), 0);
        QCOMPARE(m_alerts->shown.size(), 1);
        QCOMPARE(m_alerts->shown.first().message, QStringLiteral("Unable to launch Lorvendale"));
        QVERIFY(m_delegate->hasTerminated());
        QVERIFY(!m_delegate->daemonController());
        QVERIFY(!database()->loaded());
        // The ending ran as at every quit: the agent is asked to take the store.
        QCOMPARE(journal().last(), QStringLiteral("agent asked to connect, store free"));
    }

    // An old storage file that blocks the launch is told in an alert; the diary stays as it was.
    void anOldStorageFileThatBlocksTheLaunchIsTold()
    {
        const QString storeFile = CoreDatabase::storeURLForDirectoryPath(DiaryDatabaseController::databasePath());
        QVERIFY(QDir().mkpath(DiaryDatabaseController::databasePath()));
        QFile diary(storeFile);
        QVERIFY(diary.open(QIODevice::WriteOnly));
        diary.write("the current diary");
        diary.close();
        const QString old = QDir(ApplicationSupportDirectory::path()).filePath(OldStorageConversion::oldStorageFileName);
        QFile image(old);
        QVERIFY(image.open(QIODevice::WriteOnly));
        image.close();
        const auto removeOld = qScopeGuard([&old] { QFile::remove(old); });
        // No converter lies in this program's folder.
        launch();
        QCOMPARE(m_alerts->shown.size(), 1);
        QCOMPARE(m_alerts->shown.first().message, QStringLiteral("The diary of an older version of Lorvendale could not be converted."));
        QVERIFY(m_alerts->shown.first().informativeText.contains(old));
        QCOMPARE(m_terminations, 1);
        QCOMPARE(m_exitStatus, 1);
        QVERIFY(!database()->loaded());
        QVERIFY(diary.open(QIODevice::ReadOnly));
        QCOMPARE(diary.readAll(), QByteArray("the current diary"));
        // The agent let go of the store before its folder was set aside.
        QCOMPARE(journal().first(), QStringLiteral("agent launched to disconnect, store free"));
    }

    void aStoreThatCannotBeKeptIsToldAtTheLaunch_data()
    {
        QTest::addColumn<bool>("damaged");
        QTest::newRow("damaged page") << true;
        QTest::newRow("read-only file") << false;
    }

    // A damaged store is refused with the file named; one that cannot be written opens, and the
    // user hears it before editing anything.
    void aStoreThatCannotBeKeptIsToldAtTheLaunch()
    {
        QFETCH(bool, damaged);
        {
            DiaryDatabaseController controller;
            QVERIFY(controller.loadDatabase());
            QVERIFY(controller.context()->save());
            controller.unloadDatabase();
        }
        const QString storeFile = CoreDatabase::storeURLForDirectoryPath(DiaryDatabaseController::databasePath());
        const QFileDevice::Permissions permissions = QFile::permissions(storeFile);
        const auto restore = qScopeGuard([&] { QFile::setPermissions(storeFile, permissions); });
        std::optional<testsupport::FilePermissionsHeeded> heeded;
        if (damaged) {
            diarytest::damageTable(storeFile, QStringLiteral("ZDIARY"));
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("unable to create data bound objects")));
        } else {
            QVERIFY(QFile::setPermissions(storeFile, QFileDevice::ReadOwner | QFileDevice::ReadUser));
            heeded.emplace();
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("cannot be written$")));
        }
        launch();
        QCOMPARE(m_alerts->shown.size(), 1);
        const ModalAlerts::Alert& alert = m_alerts->shown.first();
        QVERIFY2(alert.informativeText.contains(storeFile), qPrintable(alert.informativeText));
        if (damaged) {
            QCOMPARE(alert.message, QStringLiteral("Unable to launch Lorvendale"));
            QVERIFY(alert.informativeText.contains(QStringLiteral("is damaged")));
            QCOMPARE(m_terminations, 1);
        } else {
            QCOMPARE(alert.message, QStringLiteral("The diary cannot be saved."));
            QVERIFY(database()->loaded());
            QVERIFY(mainWindowShown());
            QCOMPARE(m_terminations, 0);
        }
    }

    // Damage found by a save: the user is told once, the collectors stop, the file stays.
    void aSaveThatMeetsDamageIsToldOnce()
    {
        launch();
        QCOMPARE(journal().count(QStringLiteral("collectors started")), 1);
        // The check of the healthy store ends first: it is a save that meets the damage.
        QTRY_VERIFY(!database()->coreDatabase()->isCheckingStore());
        const QString storeFile = CoreDatabase::storeURLForDirectoryPath(DiaryDatabaseController::databasePath());
        diarytest::damageTable(storeFile, QStringLiteral("ZDIARY"));
        store::Context* context = database()->context();
        for (int attempt = 0; attempt < 2; ++attempt) {
            context->insertNewObject(QStringLiteral("Diary"));
            QVERIFY(!context->save());
        }
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("a save failed: The diary file .* is damaged")));
        QTRY_COMPARE(m_alerts->shown.size(), 1);
        QCOMPARE(m_alerts->shown.first().message, QStringLiteral("The diary cannot be saved: its file is damaged."));
        QVERIFY(m_alerts->shown.first().informativeText.contains(storeFile));
        QCOMPARE(journal().last(), QStringLiteral("collectors stopped"));
        QVERIFY(database()->loaded());
        QVERIFY(mainWindowShown());
    }

    // A disk that runs full is told once in an alert; the program goes on collecting, and what
    // waits is saved by itself once there is room again.
    void aFullDiskIsToldOnceAndSavingResumesByItself()
    {
        diarytest::FullDisk disk;
        launch();
        QVERIFY(database()->loaded());
        store::Context* context = database()->context();
        const int topicsBefore = count(context, QStringLiteral("Topic"));
        disk.setFull(true);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("a save failed: The disk that holds the diary file .* is full")));
        for (int attempt = 0; attempt < 2; ++attempt) {
            context->insertNewObject(QStringLiteral("Topic"))->setValue(QStringLiteral("name"), QStringLiteral("written while full %1").arg(attempt));
            QVERIFY(!ContextAdditions::save(*context));
        }
        QTRY_COMPARE(m_alerts->shown.size(), 1);
        QCOMPARE(m_alerts->shown.first().message, QStringLiteral("The diary cannot be saved: the disk is full."));
        QVERIFY(m_alerts->shown.first().informativeText.contains(CoreDatabase::storeURLForDirectoryPath(DiaryDatabaseController::databasePath())));
        QVERIFY(!journal().contains(QStringLiteral("collectors stopped")));

        // Nobody saves: the program's own save comes by itself once there is room.
        disk.setFull(false);
        QTRY_VERIFY_WITH_TIMEOUT(!context->hasChanges(), 20000);
        QTRY_COMPARE(database()->storeTrouble(), CoreDatabase::Trouble::None);
        QCOMPARE(m_alerts->shown.size(), 1);
        QCOMPARE(count(context, QStringLiteral("Topic")), topicsBefore + 2);
        QVERIFY(mainWindowShown());
    }

    // The user quits while the changes cannot be saved: the program says so and offers to try
    // again (asking again while it still fails) or to quit anyway.
    void quittingWithChangesThatCannotBeSavedAsks_data()
    {
        QTest::addColumn<bool>("tryAgain");
        QTest::newRow("try again once there is room") << true;
        QTest::newRow("quit anyway") << false;
    }

    void quittingWithChangesThatCannotBeSavedAsks()
    {
        QFETCH(bool, tryAgain);
        diarytest::FullDisk disk;
        launch();
        store::Context* context = database()->context();
        disk.setFull(true);
        context->insertNewObject(QStringLiteral("Topic"))->setValue(QStringLiteral("name"), QStringLiteral("typed while full"));
        QSignalSpy troubles(database(), &DiaryDatabaseController::storeTroubleFound);
        m_alerts->answerLater = true;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("a save failed: The disk that holds the diary file .* is full")));
        m_delegate->quit();
        QCOMPARE(m_terminations, 0);
        QCOMPARE(m_alerts->shown.size(), 1);
        const ModalAlerts::Alert question = m_alerts->shown.first();
        QCOMPARE(question.message, QStringLiteral("Your latest changes cannot be saved."));
        QVERIFY2(question.informativeText.contains(QStringLiteral("the disk is full")), qPrintable(question.informativeText));
        QCOMPARE(question.defaultButton, QStringLiteral("Try Again"));
        QCOMPARE(question.alternateButton, QStringLiteral("Quit Anyway"));
        // Asked once; the store's own alert of the full disk does not come on top of it.
        m_delegate->quit();
        QTRY_COMPARE(troubles.size(), 1);
        QCoreApplication::processEvents();
        QCOMPARE(m_alerts->shown.size(), 1);

        if (tryAgain) {
            QVERIFY(m_alerts->answerNext(true));
            QCOMPARE(m_alerts->shown.size(), 2);
            QCOMPARE(m_terminations, 0);
            disk.setFull(false);
            QVERIFY(m_alerts->answerNext(true));
        } else {
            QVERIFY(m_alerts->answerNext(false));
        }
        QCOMPARE(m_terminations, 1);
        QCOMPARE(m_exitStatus, 0);
        endRun();
        m_delegate.reset();
        disk.setFull(false);

        QCOMPARE(topicsNamedInTheFile(QStringLiteral("typed while full")), tryAgain ? 1 : 0);
    }

    void theOptionOpenPreferencesShowsThePreferenceWindowOrElseTheMainWindow_data()
    {
        QTest::addColumn<bool>("preferenceWindow");
        QTest::newRow("with a preference window") << true;
        QTest::newRow("without one") << false;
    }

    // The program never runs without a window.
    void theOptionOpenPreferencesShowsThePreferenceWindowOrElseTheMainWindow()
    {
        QFETCH(bool, preferenceWindow);
        if (preferenceWindow)
            foundation::ClassRegistry::shared().registerClass(NeighbourClass::preferenceWindowController, &PreferenceWindowStandIn::staticMetaObject);
        const auto unregister = qScopeGuard([] { foundation::ClassRegistry::shared().unregisterClass(NeighbourClass::preferenceWindowController); });
        foundation::UserDefaults::standard().setLaunchArguments({QStringLiteral("-openpreferences"), QStringLiteral("1")});
        launch();
        QVERIFY(database()->loaded());
        QVERIFY(m_delegate->mainWindowController());
        QCOMPARE(mainWindowShown(), !preferenceWindow);
        appkit::WindowController* preferences = m_delegate->preferenceWindowController();
        QCOMPARE(preferences != nullptr, preferenceWindow);
        if (preferences)
            QVERIFY(preferences->window()->isVisible());
        QCOMPARE(m_delegate->isWelcomeWindowVisible(), false);
    }

    // Items whose window or page the program lacks are disabled, and enable themselves when it
    // has them; an item reached by its key while disabled does nothing.
    void menuItemsFollowWhatTheProgramHas()
    {
        makeDelegate();
        MainMenu* menu = m_delegate->mainMenu();
        const auto enabled = [menu](MainMenu::Item item) { return isEnabled(*menu, item); };
        QVERIFY(!enabled(MainMenu::Item::Preferences));
        QVERIFY(!enabled(MainMenu::Item::QuickStartGuide));
        QVERIFY(!enabled(MainMenu::Item::ContactSupport));
        QVERIFY(enabled(MainMenu::Item::About));
        menu->action(MainMenu::Item::Preferences)->trigger();
        QVERIFY(!m_delegate->preferenceWindowController());

        foundation::ClassRegistry::shared().registerClass(NeighbourClass::preferenceWindowController, &PreferenceWindowStandIn::staticMetaObject);
        const auto unregister = qScopeGuard([] { foundation::ClassRegistry::shared().unregisterClass(NeighbourClass::preferenceWindowController); });
        QFile guide(DiaryAppDelegate::quickStartGuidePath());
        QVERIFY(guide.open(QIODevice::WriteOnly));
        guide.close();
        const auto removeGuide = qScopeGuard([&guide] { guide.remove(); });
        foundation::UserDefaults::standard().setValue(MakerAddresses::webSiteKey, QStringLiteral("https://example.org"));
        const auto removeSite = qScopeGuard([] { foundation::UserDefaults::standard().remove(MakerAddresses::webSiteKey); });
        QVERIFY(enabled(MainMenu::Item::Preferences));
        QVERIFY(enabled(MainMenu::Item::QuickStartGuide));
        QVERIFY(enabled(MainMenu::Item::ContactSupport));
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

    // Without a diary there is no window: the program says why and ends with a failure.
    void aFailedReloadAfterDeletingTheDiaryAlertsAndQuits()
    {
        foundation::ClassRegistry::shared().registerClass(NeighbourClass::searchEngine, &RefusingSearchEngine::staticMetaObject);
        const auto unregister = qScopeGuard([] {
            foundation::ClassRegistry::shared().unregisterClass(NeighbourClass::searchEngine);
            RefusingSearchEngine::refuse = false;
        });
        launch();
        QVERIFY(mainWindowShown());
        RefusingSearchEngine::refuse = true;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("unable to start the search engine")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("unable to create data bound objects")));
        foundation::NotificationCenter::defaultCenter().post(DiaryAppDelegate::deleteDatabaseNotificationName, database());
        QCOMPARE(m_alerts->shown.size(), 2);
        QCOMPARE(m_alerts->shown.last().message, QStringLiteral("Lorvendale could not open the new diary."));
        QCOMPARE(m_terminations, 1);
        QCOMPARE(m_exitStatus, 1);
        QVERIFY(!m_delegate->mainWindowController());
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

    // Items that could only tell that their address is missing stay disabled until it is set.
    void updateAndNewsletterItemsNeedTheirAddresses()
    {
        launch();
        MainMenu* menu = m_delegate->mainMenu();
        const auto enabled = [menu](MainMenu::Item item) { return isEnabled(*menu, item); };
        QVERIFY(!enabled(MainMenu::Item::CheckForUpdate));
        QVERIFY(!enabled(MainMenu::Item::Newsletter));
        foundation::UserDefaults& defaults = foundation::UserDefaults::standard();
        defaults.setValue(KSAutoUpdate::feedAddressKey, QStringLiteral("https://updates.example.org/feed"));
        defaults.setValue(KSNewsletterSubscription::pageAddressKey, QStringLiteral("https://example.org/newsletter"));
        const auto removeAddresses = qScopeGuard([&defaults] {
            defaults.remove(KSAutoUpdate::feedAddressKey);
            defaults.remove(KSNewsletterSubscription::pageAddressKey);
        });
        QVERIFY(enabled(MainMenu::Item::CheckForUpdate));
        QVERIFY(enabled(MainMenu::Item::Newsletter));
        // Once the menu closes, its items hear their keys again and check themselves.
        defaults.remove(KSAutoUpdate::feedAddressKey);
        menu->applicationMenu()->aboutToShow();
        QVERIFY(!menu->action(MainMenu::Item::CheckForUpdate)->isEnabled());
        menu->applicationMenu()->aboutToHide();
        QVERIFY(menu->action(MainMenu::Item::CheckForUpdate)->isEnabled());
    }

    void theAboutBoxShowsTheVersionUnderAWholeTitle()
    {
        makeDelegate();
        const QString version = QCoreApplication::applicationVersion();
        QCoreApplication::setApplicationVersion(QStringLiteral("3.1.4"));
        const auto restore = qScopeGuard([version] { QCoreApplication::setApplicationVersion(version); });
        m_delegate->performMenuItem(MainMenu::Item::About);
        QPointer<QDialog> about = m_delegate->aboutDialog();
        QVERIFY(about);
        QTRY_VERIFY(about->isVisible());
        QCOMPARE(about->windowTitle(), QStringLiteral("About ") + QCoreApplication::applicationName());
        auto* heading = about->findChild<QLabel*>(QStringLiteral("AboutHeading"));
        QVERIFY(heading);
        QVERIFY(heading->text().contains(QStringLiteral("Version 3.1.4")));
        QVERIFY(about->findChild<QLabel*>(QStringLiteral("AboutCredits"))->text().contains(QStringLiteral("Programming")));
        // Room for the title beside the frame's buttons, however short the credits' lines.
        QVERIFY(about->width() >= about->fontMetrics().horizontalAdvance(about->windowTitle()) + 160);
        // Asked again, the open box comes to the front rather than a second one.
        m_delegate->performMenuItem(MainMenu::Item::About);
        QCOMPARE(m_delegate->aboutDialog(), about.data());
        about->accept();
        QTRY_VERIFY(!about);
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
