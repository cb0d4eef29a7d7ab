#include "../corestore/DiaryStores.h"
#include "../corestore/FullDisk.h"
#include "support/LogWatch.h"
#include "support/FilePermissions.h"
#include "support/TestEnvironment.h"

#include "Core/store/CoreDatabase.h"
#include "MacOS/agent/statusitem/StatusItemController.h"
#include "MacOS/agent/DaemonAppDelegate.h"
#include "MacOS/agent/DaemonMenuActions.h"
#include "MacOS/agent/TrashDetector.h"
#include "MacOS/shell/agent/AgentUsage.h"
#include "MacOS/shell/database/DiaryDatabaseController.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/objectstore/Context.h"
#include "platform/system/AgentService.h"
#include "platform/system/DisconnectCallbackReceiver.h"
#include "platform/system/ExclusiveFileLock.h"
#include "platform/system/InstallLayout.h"
#include "platform/system/LoginItems.h"

#include <QAction>
#include <QMenu>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>

// The agent's delegate, its remote service, its trash detector and its three menu commands.
class DaemonAppDelegateTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_programFolder;
    bool m_mainProgramRunning = false;
    int m_exits = 0;

    QString m_agentUsage = AgentUsage::always;
    QStringList m_told;

    // The name a stand-in for the main program holds on the bus while it runs.
    static QString mainProgramName() { return QStringLiteral("org.lorvendale.test.MainProgram%1").arg(QCoreApplication::applicationPid()); }

    std::unique_ptr<DaemonAppDelegate> makeDelegate(bool ownRun = false)
    {
        DaemonAppDelegate::Dependencies dependencies;
        dependencies.mainProgramRunning = [this] { return m_mainProgramRunning; };
        if (!ownRun)
            dependencies.terminate = [this] { ++m_exits; };
        dependencies.keepOtherAgents = [] { return true; };
        dependencies.agentUsage = [this] { return m_agentUsage; };
        dependencies.mainProgramServiceName = mainProgramName();
        dependencies.tellUser = [this](const QString& message, const QString& informative) { m_told.append(message + QLatin1Char('|') + informative); };
        dependencies.tellUserInPassing = dependencies.tellUser;
        dependencies.loadRetryInterval = std::chrono::milliseconds(100);
        return std::make_unique<DaemonAppDelegate>(dependencies);
    }

    static QString storeLockPath()
    {
        QDir().mkpath(DiaryDatabaseController::databasePath());
        return CoreDatabase::lockURLForDirectoryPath(DiaryDatabaseController::databasePath());
    }

    // A diary written and let go again, as an earlier run leaves it.
    static void writeDiary()
    {
        DiaryDatabaseController controller;
        QVERIFY(controller.loadDatabase());
        QVERIFY(controller.context()->save());
        controller.unloadDatabase();
    }

    static bool serviceRegistered()
    {
        return QDBusConnection::sessionBus().interface()->isServiceRegistered(sys::AgentService::serviceName);
    }

private Q_SLOTS:
    void initTestCase()
    {
        sys::InstallLayout::setProgramDirectory(m_programFolder.path());
    }

    void init()
    {
        QDir(DiaryDatabaseController::databasePath()).removeRecursively();
        m_mainProgramRunning = false;
        m_exits = 0;
        m_agentUsage = AgentUsage::always;
        m_told.clear();
    }

    void cleanup()
    {
        foundation::UserDefaults::standard().setLaunchArguments({});
    }

    void theLaunchOptionDecidesWhetherTheStoreIsOpened_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("mainProgramRunning");
        QTest::addColumn<bool>("connected");
        QTest::newRow("connect") << QStringList{QStringLiteral("-db"), QStringLiteral("connect")} << true << true;
        QTest::newRow("disconnect") << QStringList{QStringLiteral("-db"), QStringLiteral("disconnect")} << false << false;
        QTest::newRow("none, main program closed") << QStringList() << false << true;
        QTest::newRow("none, main program running") << QStringList() << true << false;
        QTest::newRow("another value, main program closed") << QStringList{QStringLiteral("-db"), QStringLiteral("maybe")} << false << true;
    }

    void theLaunchOptionDecidesWhetherTheStoreIsOpened()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, mainProgramRunning);
        QFETCH(bool, connected);
        foundation::UserDefaults::standard().setLaunchArguments(arguments);
        m_mainProgramRunning = mainProgramRunning;
        std::unique_ptr<DaemonAppDelegate> delegate = makeDelegate();
        delegate->applicationDidFinishLaunching();
        QCOMPARE(delegate->connected(), connected);
        QCOMPARE(delegate->database() && delegate->database()->loaded(), connected);
        QVERIFY(serviceRegistered());
        QVERIFY(delegate->statusItem());
        QCOMPARE(delegate->statusItem()->menu()->actions().size(), 6);

        delegate->terminateApplication();
        QCOMPARE(m_exits, 1);
        // Asking ends nothing inside the caller; the run ends the agent after its event loop.
        QVERIFY(delegate->statusItem());
        delegate->applicationShouldTerminate();
        QVERIFY(!delegate->connected() && !delegate->database());
        QVERIFY(!delegate->statusItem() && !delegate->connection());
        QTRY_VERIFY(!serviceRegistered());
        // The store is free for the main program.
        QDir().mkpath(DiaryDatabaseController::databasePath());
        sys::ExclusiveFileLock lock(CoreDatabase::lockURLForDirectoryPath(DiaryDatabaseController::databasePath()));
        QVERIFY(lock.tryLock());
    }

    void connectingTwiceLoadsOnceAndDisconnectingAlwaysAnswers()
    {
        foundation::UserDefaults::standard().setLaunchArguments({QStringLiteral("-db"), QStringLiteral("disconnect")});
        std::unique_ptr<DaemonAppDelegate> delegate = makeDelegate();
        delegate->applicationDidFinishLaunching();
        sys::DisconnectCallbackReceiver receiver;
        receiver.expectCallFrom(QDBusConnection::sessionBus().baseService());
        QSignalSpy confirmed(&receiver, &sys::DisconnectCallbackReceiver::confirmed);

        // Not holding the store, it still confirms.
        delegate->disconnectFromDatabase(receiver.callbackBusName());
        QTRY_COMPARE(confirmed.size(), 1);

        delegate->connectToDatabase();
        DiaryDatabaseController* database = delegate->database();
        QVERIFY(database && database->loaded());
        delegate->connectToDatabase();
        QCOMPARE(delegate->database(), database);

        delegate->disconnectFromDatabase(receiver.callbackBusName());
        QVERIFY(!delegate->connected() && !delegate->database());
        QTRY_COMPARE(confirmed.size(), 2);
        // Without a call-back name nobody is told: the next confirmation is the only one to come.
        delegate->connectToDatabase();
        delegate->disconnectFromDatabase(QString());
        delegate->disconnectFromDatabase(receiver.callbackBusName());
        QTRY_COMPARE(confirmed.size(), 3);
        QCoreApplication::processEvents();
        QCOMPARE(confirmed.size(), 3);
    }

    void aFailedLoadIsTriedAgainByTheNextRequest()
    {
        foundation::UserDefaults::standard().setLaunchArguments({QStringLiteral("-db"), QStringLiteral("disconnect")});
        std::unique_ptr<DaemonAppDelegate> delegate = makeDelegate();
        delegate->applicationDidFinishLaunching();
        QDir().mkpath(DiaryDatabaseController::databasePath());
        {
            // Another program holds the store.
            sys::ExclusiveFileLock other(CoreDatabase::lockURLForDirectoryPath(DiaryDatabaseController::databasePath()));
            QVERIFY(other.tryLock());
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("unable to load database: The diary is in use by another program")));
            delegate->connectToDatabase();
            QVERIFY(!delegate->connected());
            QVERIFY(!delegate->database());
        }
        delegate->connectToDatabase();
        QVERIFY(delegate->connected());
        QVERIFY(delegate->database()->loaded());
    }

    void theRemoteTerminateQuitsAfterTheRequest()
    {
        foundation::UserDefaults::standard().setLaunchArguments({QStringLiteral("-db"), QStringLiteral("connect")});
        std::unique_ptr<DaemonAppDelegate> delegate = makeDelegate();
        delegate->applicationDidFinishLaunching();
        delegate->terminate();
        QCOMPARE(m_exits, 1);
        QVERIFY(delegate->connected());
        delegate->applicationShouldTerminate();
        QVERIFY(!delegate->connected());
    }

    // The status menu's quit runs inside the menu's own call; the agent ends after it.
    void quittingFromTheStatusMenuEndsTheAgentAfterTheMenuCall()
    {
        foundation::UserDefaults::standard().setLaunchArguments({QStringLiteral("-db"), QStringLiteral("connect")});
        std::unique_ptr<DaemonAppDelegate> delegate = makeDelegate(true);
        bool connectedBefore = false;
        bool iconDuringTheCall = false;
        // After the launch, which the run starts on its first turn.
        QTimer::singleShot(0, delegate.get(), [&] {
            QTimer::singleShot(0, delegate.get(), [&] {
                connectedBefore = delegate->connected();
                delegate->statusItem()->menu()->findChild<QAction*>(QStringLiteral("quit"))->trigger();
                // Asking to end ends nothing inside the call.
                iconDuringTheCall = delegate->statusItem() != nullptr;
            });
        });
        QCOMPARE(delegate->run(), 0);
        QVERIFY(connectedBefore);
        QVERIFY(iconDuringTheCall);
        QVERIFY(!delegate->statusItem() && !delegate->connected() && !delegate->connection());
    }

    void theAgentTakesTheDiaryWhenItsMainProgramEndsWithoutHandingItOver_data()
    {
        QTest::addColumn<QString>("usage");
        QTest::addColumn<bool>("takes");
        QTest::newRow("Always") << AgentUsage::always << true;
        QTest::newRow("only while the main program runs") << AgentUsage::onlyWhenLorvendaleIsRunning << false;
    }

    // The main program crashed: its name left the bus, its lock goes a moment later.
    void theAgentTakesTheDiaryWhenItsMainProgramEndsWithoutHandingItOver()
    {
        QFETCH(QString, usage);
        QFETCH(bool, takes);
        m_agentUsage = usage;
        writeDiary();
        QVERIFY(QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("main program")).registerService(mainProgramName()));
        auto holder = std::make_unique<sys::ExclusiveFileLock>(storeLockPath());
        QVERIFY(holder->tryLock());

        foundation::UserDefaults::standard().setLaunchArguments({QStringLiteral("-db"), QStringLiteral("disconnect")});
        std::unique_ptr<DaemonAppDelegate> delegate = makeDelegate();
        delegate->applicationDidFinishLaunching();
        QVERIFY(!delegate->connected());

        QDBusConnection::disconnectFromBus(QStringLiteral("main program"));
        QTRY_COMPARE(delegate->isWaitingForDatabase(), takes);
        QVERIFY(!delegate->connected());
        holder.reset();
        if (takes) {
            QTRY_VERIFY(delegate->connected());
            QVERIFY(delegate->database()->loaded());
        } else {
            // Nothing is waiting, and the store stays free.
            QVERIFY(!delegate->isWaitingForDatabase());
            QVERIFY(!delegate->connected());
            QVERIFY(!DiaryDatabaseController::isHeldElsewhere());
        }
    }

    // A quitting holder lets go a moment after it asked the agent to take the store.
    void aWantedDiaryHeldElsewhereIsTakenOnceItIsFree()
    {
        writeDiary();
        auto holder = std::make_unique<sys::ExclusiveFileLock>(storeLockPath());
        QVERIFY(holder->tryLock());
        foundation::UserDefaults::standard().setLaunchArguments({QStringLiteral("-db"), QStringLiteral("connect")});
        std::unique_ptr<DaemonAppDelegate> delegate = makeDelegate();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("unable to load database: The diary is in use by another program")));
        delegate->applicationDidFinishLaunching();
        QVERIFY(!delegate->connected());
        QVERIFY(delegate->isWaitingForDatabase());
        holder.reset();
        QTRY_VERIFY(delegate->connected());
        QVERIFY(!delegate->isWaitingForDatabase());

        // The main program asks for it back: a wait is over as well.
        delegate->disconnectFromDatabase(QString());
        holder = std::make_unique<sys::ExclusiveFileLock>(storeLockPath());
        QVERIFY(holder->tryLock());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("unable to load database: The diary is in use by another program")));
        delegate->connectToDatabase();
        QVERIFY(delegate->isWaitingForDatabase());
        delegate->disconnectFromDatabase(QString());
        QVERIFY(!delegate->isWaitingForDatabase());
        QVERIFY(!delegate->connected());
    }

    // A wanted diary that cannot be loaded for a passing reason is tried again, the reason logged
    // once, until it loads.
    void aWantedDiaryThatCannotBeLoadedIsTriedAgain()
    {
        const QString storeFile = CoreDatabase::storeURLForDirectoryPath(DiaryDatabaseController::databasePath());
        QVERIFY(QDir().mkpath(storeFile));
        foundation::UserDefaults::standard().setLaunchArguments({QStringLiteral("-db"), QStringLiteral("connect")});
        testsupport::LogWatch failures(QStringLiteral("unable to load database"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("unable to load database")));
        std::unique_ptr<DaemonAppDelegate> delegate = makeDelegate();
        delegate->applicationDidFinishLaunching();
        QVERIFY(!delegate->connected());
        QVERIFY(delegate->isWaitingForDatabase());
        QCOMPARE(failures.count(), 1);
        QVERIFY(m_told.isEmpty());

        QVERIFY(QDir(storeFile).removeRecursively());
        QTRY_VERIFY(delegate->connected());
        QVERIFY(!delegate->isWaitingForDatabase());
        QCOMPARE(failures.count(), 1);
    }

    // A disk that runs full is told once until the diary is saved again; the agent keeps the
    // diary and its collectors meanwhile, and tells the next full disk again.
    void aFullDiskIsToldOnceAndTheAgentKeepsTheDiary()
    {
        writeDiary();
        diarytest::FullDisk disk;
        foundation::UserDefaults::standard().setLaunchArguments({QStringLiteral("-db"), QStringLiteral("connect")});
        std::unique_ptr<DaemonAppDelegate> delegate = makeDelegate();
        delegate->applicationDidFinishLaunching();
        QVERIFY(delegate->connected());
        store::Context* context = delegate->database()->context();
        for (int episode = 1; episode <= 2; ++episode) {
            disk.setFull(true);
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("a save failed: The disk that holds the diary file .* is full")));
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("The diary cannot be saved: the disk is full")));
            for (int attempt = 0; attempt < 2; ++attempt) {
                context->insertNewObject(QStringLiteral("Diary"));
                QVERIFY(!context->save());
            }
            QTRY_COMPARE(m_told.size(), episode);
            QVERIFY(m_told.last().contains(QStringLiteral("the disk is full")));
            QVERIFY(delegate->connected());

            testsupport::LogWatch savedAgain(QStringLiteral("the diary is saved again"));
            disk.setFull(false);
            QVERIFY(context->save());
            QTRY_VERIFY(savedAgain.seen());
            QCOMPARE(m_told.size(), episode);
        }
    }

    // The agent stops collecting into a damaged store, lets go of it and tells the user once;
    // the file's bytes stay as they are.
    void aSaveThatMeetsDamageStopsTheAgent()
    {
        writeDiary();
        foundation::UserDefaults::standard().setLaunchArguments({QStringLiteral("-db"), QStringLiteral("connect")});
        std::unique_ptr<DaemonAppDelegate> delegate = makeDelegate();
        delegate->applicationDidFinishLaunching();
        QVERIFY(delegate->connected());
        // The check of the healthy store ends first: it is the save that meets the damage.
        QTRY_VERIFY(!delegate->database()->coreDatabase()->isCheckingStore());
        const QString storeFile = CoreDatabase::storeURLForDirectoryPath(DiaryDatabaseController::databasePath());
        diarytest::damageTable(storeFile, QStringLiteral("ZDIARY"));
        store::Context* context = delegate->database()->context();
        context->insertNewObject(QStringLiteral("Diary"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("a save failed: The diary file .* is damaged")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("The diary cannot be saved: its file is damaged")));
        QVERIFY(!context->save());
        const QByteArray damaged = diarytest::fileHash(storeFile);
        QTRY_VERIFY(!delegate->connected());
        QCOMPARE(m_told.size(), 1);
        QVERIFY(m_told.first().contains(storeFile));
        QVERIFY(m_told.first().contains(QStringLiteral("damaged")));
        QCOMPARE(diarytest::fileHash(storeFile), damaged);

        // It is refused at the next opening as well, and not told again.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("unable to load database: Unable to open database core\\.\\nThe store did not pass its check\\.\\nThe diary file .* is damaged")));
        delegate->connectToDatabase();
        QVERIFY(!delegate->connected());
        QVERIFY(!delegate->isWaitingForDatabase());
        QCOMPARE(m_told.size(), 1);
    }

    void aDamagedStoreIsToldWhenTheAgentLoadsIt()
    {
        writeDiary();
        const QString storeFile = CoreDatabase::storeURLForDirectoryPath(DiaryDatabaseController::databasePath());
        diarytest::damageTable(storeFile, QStringLiteral("ZDIARY"));
        foundation::UserDefaults::standard().setLaunchArguments({QStringLiteral("-db"), QStringLiteral("connect")});
        std::unique_ptr<DaemonAppDelegate> delegate = makeDelegate();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("unable to load database: Unable to open database core\\.\\nThe store did not pass its check\\.\\nThe diary file .* is damaged")));
        delegate->applicationDidFinishLaunching();
        QVERIFY(!delegate->connected());
        QCOMPARE(m_told.size(), 1);
        QVERIFY(m_told.first().contains(storeFile));
    }

    // What the agent would collect into a store it cannot write is lost: it collects nothing,
    // lets go, and tells the user once which file it is.
    void aStoreThatCannotBeWrittenIsToldAndNotCollectedInto()
    {
        writeDiary();
        const QString storeFile = CoreDatabase::storeURLForDirectoryPath(DiaryDatabaseController::databasePath());
        const QFileDevice::Permissions permissions = QFile::permissions(storeFile);
        QVERIFY(QFile::setPermissions(storeFile, permissions & ~(QFileDevice::WriteOwner | QFileDevice::WriteUser | QFileDevice::WriteGroup | QFileDevice::WriteOther)));
        const auto restore = qScopeGuard([&] { QFile::setPermissions(storeFile, permissions); });
        const testsupport::FilePermissionsHeeded heeded;
        const QByteArray before = diarytest::fileHash(storeFile);
        foundation::UserDefaults::standard().setLaunchArguments({QStringLiteral("-db"), QStringLiteral("connect")});
        std::unique_ptr<DaemonAppDelegate> delegate = makeDelegate();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("the store '.*' cannot be written$")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("The diary cannot be saved\\. The diary file .* or its folder cannot be written")));
        delegate->applicationDidFinishLaunching();
        QVERIFY(!delegate->connected());
        QVERIFY(!delegate->isWaitingForDatabase());
        QCOMPARE(m_told.size(), 1);
        QVERIFY(m_told.first().contains(storeFile));
        QVERIFY(m_told.first().contains(QStringLiteral("cannot be written")));
        QCOMPARE(diarytest::fileHash(storeFile), before);
    }

    void aProgramInTheTrashEndsTheAgent_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("inTrash");
        QTest::newRow("home trash") << QStringLiteral("/home/u/.local/share/Trash/files/Lorvendale/LorvendaleAgent") << true;
        QTest::newRow("volume trash") << QStringLiteral("/media/disk/.Trash-1000/files/LorvendaleAgent") << true;
        QTest::newRow("volume trash of a user") << QStringLiteral("/media/disk/.Trash/1000/files/LorvendaleAgent") << true;
        QTest::newRow("installed") << QStringLiteral("/opt/lorvendale/LorvendaleAgent") << false;
        QTest::newRow("a name with Trash in it") << QStringLiteral("/opt/TrashCan/LorvendaleAgent") << false;
    }

    void aProgramInTheTrashEndsTheAgent()
    {
        QFETCH(QString, path);
        QFETCH(bool, inTrash);
        QCOMPARE(TrashDetector::isInTrash(path), inTrash);
    }

    void theDetectorFollowsTheProgramFile()
    {
        QTemporaryDir folder;
        const QString program = folder.filePath(QStringLiteral("LorvendaleAgent"));
        QFile file(program);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        int ended = 0;
        TrashDetector detector(program, [&ended] { ++ended; });
        detector.awakeFromNib();
        detector.checkForTrash();
        QCOMPARE(ended, 0);
        QVERIFY(QDir().mkpath(folder.filePath(QStringLiteral("Trash/files"))));
        QVERIFY(QFile::rename(program, folder.filePath(QStringLiteral("Trash/files/LorvendaleAgent"))));
        QTRY_COMPARE_WITH_TIMEOUT(ended, 1, 20000);
        detector.checkForTrash();
        QCOMPARE(ended, 1);

        TrashDetector missing(folder.filePath(QStringLiteral("none")), [&ended] { ++ended; });
        missing.awakeFromNib();
        missing.checkForTrash();
        QCOMPARE(ended, 2);
    }

    void theMenuCommands()
    {
        QStringList done;
        bool launchWorks = true;
        DaemonMenuActions::System system;
        system.mainProgramRunning = [this] { return m_mainProgramRunning; };
        system.launchMainProgram = [&done, &launchWorks](const QStringList& arguments, QString* why) {
            done.append(QStringLiteral("launch ") + arguments.join(QLatin1Char(' ')));
            if (!launchWorks)
                *why = QStringLiteral("no such program");
            return launchWorks;
        };
        system.postNotification = [&done](const QString& name) { done.append(QStringLiteral("post ") + name); };
        system.terminateAgent = [&done] { done.append(QStringLiteral("terminate")); };
        system.alert = [&done](const QString& message, const QString& informative) { done.append(QStringLiteral("alert ") + message + QLatin1Char('|') + informative); };
        DaemonMenuActions actions(system);

        m_mainProgramRunning = true;
        actions.statusItemClickedPreferencesMenu();
        actions.statusItemClickedDiaryMenu();
        m_mainProgramRunning = false;
        actions.statusItemClickedPreferencesMenu();
        actions.statusItemClickedDiaryMenu();
        QCOMPARE(done, (QStringList{QStringLiteral("post Lorvendale_OpenPreferences"), QStringLiteral("post Lorvendale_ShowCurrentPage"),
                                    QStringLiteral("launch -openpreferences 1"), QStringLiteral("launch ")}));

        done.clear();
        launchWorks = false;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("unable to launch main application")));
        actions.statusItemClickedDiaryMenu();
        QCOMPARE(done.size(), 2);
        QVERIFY(done.last().startsWith(QStringLiteral("alert Lorvendale could not be opened.|")));
        QVERIFY(done.last().endsWith(QStringLiteral("Application-Path: ") + sys::InstallLayout::mainProgramPath()));

        // Quitting takes the agent out of the login items until the main program adds it again.
        done.clear();
        sys::LoginItems items;
        QVERIFY(items.add(QCoreApplication::applicationDirPath() + QLatin1Char('/') + QFileInfo(QCoreApplication::applicationFilePath()).fileName()));
        QVERIFY(items.add(QStringLiteral("/usr/bin/other-program")));
        actions.statusItemClickedQuitMenu();
        QCOMPARE(done, QStringList{QStringLiteral("terminate")});
        const QList<sys::LoginItem> left = items.items().value();
        QCOMPARE(left.size(), 1);
        QCOMPARE(left.first().programPath, QStringLiteral("/usr/bin/other-program"));
    }
};

LORVENDALE_TEST_MAIN(DaemonAppDelegateTest)
#include "tst_daemonappdelegate.moc"
