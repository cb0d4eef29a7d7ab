#pragma once

#include "Core/logging/LoggingAdditions.h"
#include "MacOS/shell/neighbours/RunningCollectors.h"
#include "platform/system/DaemonCommunication.h"

#include <QObject>

#include <functional>
#include <memory>

class AgentTrayIcon;
class DaemonMenuActions;
class DiaryDatabaseController;

// The agent's application delegate: it ends other agents, puts up its icon, serves the remote
// service through which the main program hands the store over, holds the store (and runs the
// collectors) while the main program is closed, and lets go of everything when it quits.
class DaemonAppDelegate : public QObject, public LoggingAdditions, public sys::DaemonCommunication {
    Q_OBJECT
public:
    static inline const QString databaseOption = QStringLiteral("db");

    // What the delegate needs of the running system; tests give their own.
    struct Dependencies {
        // Whether the main program runs.
        std::function<bool()> mainProgramRunning;
        // Ends the application after the delegate let go of everything.
        std::function<void()> exitApplication;
        // Whether other agents are to be left running (the Shift key held at launch).
        std::function<bool()> keepOtherAgents;
        // Whether the icon and its menu are made.
        bool showStatusItem = true;
    };

    explicit DaemonAppDelegate(QObject* parent = nullptr);
    explicit DaemonAppDelegate(Dependencies dependencies, QObject* parent = nullptr);
    ~DaemonAppDelegate() override;

    void applicationDidFinishLaunching();
    // Every way of quitting passes here: it lets go of the service, the store and the icon.
    void applicationShouldTerminate();
    // Quits the agent the ordinary way.
    void terminateApplication();
    void killOtherRunningDaemons();

    // Database (DaemonAppDelegateDatabase.cpp).
    void openDatabaseAndStartCollecting();
    void stopCollectingAndCloseDatabase();

    // The remote service (DaemonAppDelegateInterface.cpp).
    void test() override;
    void terminate() override;
    void connectToDatabase() override;
    void disconnectFromDatabase(const QString& callbackBusName) override;

    bool connected() const { return m_connected; }
    DiaryDatabaseController* database() const { return m_database.get(); }
    QObject* collector() const { return m_collectors.manager(); }
    sys::DaemonCommunicationAdaptor* connection() const { return m_connection.get(); }
    AgentTrayIcon* statusItem() const { return m_statusItem.get(); }
    DaemonMenuActions* menuActions() const { return m_menuActions.get(); }

private:
    Dependencies m_dependencies;
    std::unique_ptr<DaemonMenuActions> m_menuActions;
    std::unique_ptr<AgentTrayIcon> m_statusItem;
    std::unique_ptr<sys::DaemonCommunicationAdaptor> m_connection;
    bool m_connected = false;
    RunningCollectors m_collectors;
    std::unique_ptr<DiaryDatabaseController> m_database;
    bool m_terminating = false;
};
