#include "DaemonController.h"

#include "AutoLaunchedManager.h"
#include "platform/system/InstallLayout.h"
#include "platform/system/PollingWait.h"
#include "platform/system/ProcessList.h"

DaemonController::DaemonController(DaemonControllerDelegate* delegate, QObject* parent)
    : DaemonController(delegate, std::make_unique<GeneralConfigurationAgentUsage>(), makeSystemAgentEnvironment(), parent)
{
}

DaemonController::DaemonController(DaemonControllerDelegate* delegate, std::unique_ptr<AgentUsageSetting> generalConfiguration,
                                   std::unique_ptr<AgentEnvironment> environment, QObject* parent)
    : QObject(parent)
    , m_delegate(delegate)
    , m_generalConfiguration(std::move(generalConfiguration))
    , m_environment(std::move(environment))
{
    m_disconnectTimeoutTimer.setSingleShot(true);
    m_disconnectTimeoutTimer.setInterval(disconnectTimeout);
    connect(&m_disconnectTimeoutTimer, &QTimer::timeout, this, &DaemonController::disconnectFromDatabaseTimeout);
    m_environment->setConfirmationHandler([this] { disconnectedFromDatabase(); });
    m_generalConfiguration->setChangeHandler([this] { agentUsageChanged(); });
    updateAutoLaunchManager();
}

DaemonController::~DaemonController()
{
    dispose();
}

void DaemonController::dispose()
{
    if (m_disposed)
        return;
    m_disposed = true;
    m_generalConfiguration->setChangeHandler({});
    m_generalConfiguration->dispose();
    m_disconnectTimeoutTimer.stop();
    m_environment->setConfirmationHandler({});
    m_communication.reset();
    m_delegate = nullptr;
}

QString DaemonController::agentUsage() const
{
    return AgentUsage::fromValue(m_generalConfiguration->value());
}

void DaemonController::terminateIncompatibleDaemons()
{
    const QStringList paths = m_environment->runningProgramPaths(agentBundleSuffix());
    if (paths.isEmpty())
        return;
    const QString own = ownDaemonBundlePath();
    if (paths.size() == 1 && paths.first() == own)
        return;
    if (paths.size() == 1)
        error(QStringLiteral("found daemon that is not part of the diary bundle"));
    else
        error(QStringLiteral("there is more than one daemon running"));
    // Agents of another installation are never ended, so ending our own one beside them gains
    // nothing; several of our own are ended, to start afresh.
    if (paths.count(own) > 1)
        terminateIfRunning();
    for (const QString& path : paths) {
        if (path != own)
            error(QStringLiteral("the agent '%@' is left running: only this installation's own agent is ended"), path);
    }
}

void DaemonController::startDaemonIfRequiredAndConnectToDatabase(bool connect)
{
    const QString usage = agentUsage();
    const bool wanted = connect ? usage == AgentUsage::always : usage != AgentUsage::never;
    if (!wanted) {
        terminateIfRunning();
    } else if (isDaemonRunning()) {
        if (AgentLink* agent = communicationProtocol()) {
            QString why;
            if (connect && agent->connectToDatabase(&why)) {
                m_daemonShouldBeConnectedToDatabase = connect;
                return;
            }
            if (!connect) {
                m_environment->expectConfirmationFrom(agent->agentName());
                if (agent->disconnectFromDatabase(m_environment->callbackName(), &why)) {
                    m_disconnectTimeoutTimer.start();
                    m_daemonShouldBeConnectedToDatabase = connect;
                    return;
                }
            }
            error(QStringLiteral("communication error: %@"), why);
            m_communication.reset();
        }
        // The agent runs but cannot be asked: end it and start one in the wanted mode.
        if (terminateIfRunning())
            launchAndConnectToDatabase(connect);
    } else {
        launchAndConnectToDatabase(connect);
    }
    m_daemonShouldBeConnectedToDatabase = connect;
    // Last: the delegate may go on with anything from here.
    if (!connect)
        tellDelegateOnce();
}

bool DaemonController::terminateIfRunning()
{
    m_communication.reset();
    // Known before they are asked to end: an agent on its way out no longer shows its program.
    const QList<qint64> asked = m_environment->ownAgentProcessIds();
    if (asked.isEmpty())
        return true;

    QString why;
    if (std::unique_ptr<AgentLink> agent = m_environment->connectToAgent(&why); agent && agent->terminate(&why)) {
        if (waitForTerminationOfDaemon(10, asked))
            return true;
    } else if (!why.isEmpty()) {
        error(QStringLiteral("exception trying to send 'terminate' to daemon: %@"), why);
    }

    const QList<qint64> remaining = m_environment->ownAgentProcessIds();
    for (const qint64 pid : remaining) {
        if (!m_environment->killProcess(pid))
            error(QStringLiteral("error killing daemon with pid '%d'"), pid);
    }
    if (waitForTerminationOfDaemon(3, asked + remaining))
        return true;
    error(QStringLiteral("unable to KILL daemon"));
    return false;
}

void DaemonController::addToAutoLaunchManager()
{
    AutoLaunchedManager().autoLaunchApplication(ownDaemonBundlePath(), true);
}

void DaemonController::removeFromAutoLaunchManager()
{
    AutoLaunchedManager().removeAutoLaunchApplication(agentBundleSuffix());
}

void DaemonController::justKillAllDeamonProcesses()
{
    QList<qint64> ended;
    for (const qint64 pid : sys::ProcessList::ownProgramIdsInThisSession(sys::InstallLayout::agentProgramName)) {
        if (sys::ProcessList::killProcessWithID(pid))
            ended.append(pid);
    }
    // Wait for them, so that none still holds the store when the caller goes on.
    const bool gone = sys::PollingWait::pollUntil(sys::PollingWait::checksWithin(3.0), [&ended] {
        return std::none_of(ended.cbegin(), ended.cend(), [](qint64 pid) { return sys::ProcessList::isProcessRunningWithId(pid); });
    });
    if (!gone)
        ClassLogger(QStringLiteral("DaemonController")).error(QStringLiteral("unable to KILL daemon"));
}

void DaemonController::disconnectedFromDatabase()
{
    m_disconnectTimeoutTimer.stop();
    tellDelegateOnce();
}

void DaemonController::tellDelegateOnce()
{
    if (m_started)
        return;
    m_started = true;
    if (m_delegate)
        m_delegate->daemonControllerFinishedDisconnectingDaemonFromDatabase(this);
}
