#pragma once

#include "AgentEnvironment.h"
#include "AgentUsage.h"
#include "Core/logging/LoggingAdditions.h"
#include "platform/foundation/Disposable.h"

#include <QObject>
#include <QTimer>

#include <chrono>
#include <memory>

class DaemonController;

class DaemonControllerDelegate {
public:
    virtual ~DaemonControllerDelegate() = default;
    // The agent let go of the store (or never held it): the main program may load it. Told once.
    virtual void daemonControllerFinishedDisconnectingDaemonFromDatabase(DaemonController* controller) = 0;
};

// The main program's side of the rule that only one of the two programs holds the store: it
// makes the agent let go of the store at launch (or ends it, or launches it without the store),
// hands the store back or ends the agent at quit, and keeps the agent's login item in step with
// "AgentUsage". Main thread only.
class DaemonController : public QObject, public LoggingAdditions, public foundation::Disposable {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds disconnectTimeout{30000};

    // Reads "AgentUsage" from the node "General" and works on the running system.
    explicit DaemonController(DaemonControllerDelegate* delegate, QObject* parent = nullptr);
    DaemonController(DaemonControllerDelegate* delegate, std::unique_ptr<AgentUsageSetting> generalConfiguration,
                     std::unique_ptr<AgentEnvironment> environment, QObject* parent = nullptr);
    ~DaemonController() override;

    // Ends agents that are not this installation's own.
    void terminateIncompatibleDaemons();
    // Makes the agent hold the store (true) or let go of it (false), as "AgentUsage" allows.
    void startDaemonIfRequiredAndConnectToDatabase(bool connect);
    // Ends every agent process of this installation; false when one outlives "/bin/kill".
    bool terminateIfRunning();
    void addToAutoLaunchManager();
    void removeFromAutoLaunchManager();
    // "/bin/kill" for every agent process of this installation, then waits for them to end.
    static void justKillAllDeamonProcesses();
    void dispose() override;

    // The agent's confirmation that it let go of the store.
    void disconnectedFromDatabase();

    // Internals
    void updateAutoLaunchManager();
    bool isDaemonRunning();
    QString ownDaemonBundlePath() const;
    AgentLink* communicationProtocol();
    // Waits until the given agents and every agent of ours seen meanwhile are gone. The given
    // ones are known by number: one already on its way out no longer shows its program.
    bool waitForTerminationOfDaemon(int seconds, const QList<qint64>& known = {});
    bool launchAndConnectToDatabase(bool connect);
    void disconnectFromDatabaseTimeout();
    void agentUsageChanged();

    QString agentUsage() const;
    bool started() const { return m_started; }
    bool daemonShouldBeConnectedToDatabase() const { return m_daemonShouldBeConnectedToDatabase; }
    bool isWaitingForDisconnect() const { return m_disconnectTimeoutTimer.isActive(); }
    // Tests shorten the wait for the agent's confirmation.
    void setDisconnectTimeout(std::chrono::milliseconds timeout) { m_disconnectTimeoutTimer.setInterval(timeout); }

private:
    void tellDelegateOnce();
    QString agentBundleSuffix() const;

    DaemonControllerDelegate* m_delegate;
    std::unique_ptr<AgentUsageSetting> m_generalConfiguration;
    std::unique_ptr<AgentEnvironment> m_environment;
    std::unique_ptr<AgentLink> m_communication;
    QTimer m_disconnectTimeoutTimer;
    bool m_started = false;
    bool m_daemonShouldBeConnectedToDatabase = false;
    bool m_disposed = false;
};
