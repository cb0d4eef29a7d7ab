#pragma once

#include "Core/logging/LoggingAdditions.h"
#include "Core/store/CoreDatabase.h"
#include "MacOS/shell/neighbours/RunningCollectors.h"
#include "platform/foundation/ApplicationRun.h"
#include "platform/system/DaemonCommunication.h"

#include "platform/system/AgentService.h"

#include <QDBusServiceWatcher>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>

class StatusItemController;
class DaemonMenuActions;
class DiaryDatabaseController;

// The agent's application delegate: it ends other agents, puts up its icon, serves the remote
// service through which the main program hands the store over, holds the store (and runs the
// collectors) while the main program is closed, and lets go of everything when it quits.
class DaemonAppDelegate : public QObject, public LoggingAdditions, public sys::DaemonCommunication {
    Q_OBJECT
public:
    static inline const QString databaseOption = QStringLiteral("db");
    // How often a wanted store that another program holds is looked at again.
    static constexpr std::chrono::milliseconds databaseWaitInterval{250};
    // How often a wanted store that could not be loaded is tried again.
    static constexpr std::chrono::milliseconds databaseRetryInterval{5000};

    // What the delegate needs of the running system; tests give their own.
    struct Dependencies {
        // Whether the main program runs.
        std::function<bool()> mainProgramRunning;
        // Asks the program to end and returns at once: the run leaves its event loops and calls
        // applicationShouldTerminate once the outermost has returned. By default the
        // delegate's own run.
        std::function<void()> terminate;
        // Whether other agents are to be left running (the Shift key held at launch).
        std::function<bool()> keepOtherAgents;
        // The setting "AgentUsage" as text.
        std::function<QString()> agentUsage;
        // The bus name the main program holds while it runs; none watches nothing.
        QString mainProgramServiceName = sys::AgentService::mainProgramServiceName;
        // Tells the user that the diary cannot be kept (a message and a text naming the file): by
        // default in the icon's balloon, or, without a tray, by opening the main program, which
        // says so itself as it finds the store.
        std::function<void(const QString& message, const QString& informativeText)> tellUser;
        // The same for a trouble that passes by itself (a full disk): in the icon's balloon only,
        // as the agent keeps the diary meanwhile.
        std::function<void(const QString& message, const QString& informativeText)> tellUserInPassing;
        // Whether the status item is made, and whether it shows in the desktop's tray.
        bool showStatusItem = true;
        bool showInTray = true;
        // How long the agent waits before it tries again to load a wanted store that it could
        // not load (none: the default of a few seconds).
        std::chrono::milliseconds loadRetryInterval{0};
    };

    explicit DaemonAppDelegate(QObject* parent = nullptr);
    explicit DaemonAppDelegate(Dependencies dependencies, QObject* parent = nullptr);
    ~DaemonAppDelegate() override;

    // Launches, runs the event loop until the end is asked for, then ends; the exit status.
    int run();
    void applicationDidFinishLaunching();
    // Every way of quitting passes here once, after the event loops have returned: it lets go
    // of the service, the store and the icon.
    void applicationShouldTerminate();
    // Asks for the end of the agent (see Dependencies::terminate).
    void terminateApplication();
    // Ends the older agents of this session and waits for them; false when a newer agent
    // runs, which ends this one: this agent then ends itself.
    bool killOtherRunningDaemons();

    // Database (DaemonAppDelegateDatabase.cpp).
    void openDatabaseAndStartCollecting();
    void stopCollectingAndCloseDatabase();
    // The main program's name left the bus: when it did not hand the diary over and the
    // agent runs always, the agent takes the diary as soon as it is free.
    void mainProgramEnded();
    // The store's file is damaged or cannot be written: the agent stops collecting into it,
    // lets go of it, and tells the user once. A full disk is told once until the diary is
    // saved again; the agent keeps the diary and collects on.
    void storeTroubleFound(CoreDatabase::Trouble trouble);
    // Whether the agent waits for the store to be let go, to take it then.
    bool isWaitingForDatabase() const { return m_databaseWait.isActive(); }

    // The remote service (DaemonAppDelegateInterface.cpp).
    void test() override;
    void terminate() override;
    void connectToDatabase() override;
    void disconnectFromDatabase(const QString& callbackBusName) override;

    bool connected() const { return m_connected; }
    DiaryDatabaseController* database() const { return m_database.get(); }
    QObject* collector() const { return m_collectors.manager(); }
    sys::DaemonCommunicationAdaptor* connection() const { return m_connection.get(); }
    StatusItemController* statusItem() const { return m_statusItem.get(); }
    DaemonMenuActions* menuActions() const { return m_menuActions.get(); }

private:
    // Opens the store now, or as soon as the holder that has it lets go, or tries again later
    // when it could not be loaded.
    void takeDatabase();
    void takeDatabaseWhenFree();
    void waitToTakeDatabase();
    void watchMainProgram();
    void tellUserOnce(const QString& message, const QString& informativeText);

    foundation::ApplicationRun m_run;
    Dependencies m_dependencies;
    std::unique_ptr<DaemonMenuActions> m_menuActions;
    std::unique_ptr<StatusItemController> m_statusItem;
    std::unique_ptr<sys::DaemonCommunicationAdaptor> m_connection;
    bool m_connected = false;
    RunningCollectors m_collectors;
    std::unique_ptr<DiaryDatabaseController> m_database;
    // The agent is to hold the store: asked to, launched to, or its main program is gone.
    bool m_wantsDatabase = false;
    QTimer m_databaseWait;
    std::unique_ptr<QDBusServiceWatcher> m_mainProgramWatch;
    bool m_toldUser = false;
    // Whether the user was told that the disk is full, until the diary is saved again.
    bool m_toldFullDisk = false;
    // Why the last load failed, logged once until it fails for another reason or succeeds.
    QString m_loadFailure;
    bool m_terminating = false;
};
