#include "DaemonController.h"

#include "AutoLaunchedManager.h"
#include "platform/system/PollingWait.h"

#include <QFileInfo>
#include <QSet>

void DaemonController::updateAutoLaunchManager()
{
    if (agentUsage() == AgentUsage::always)
        addToAutoLaunchManager();
    else
        removeFromAutoLaunchManager();
}

bool DaemonController::isDaemonRunning()
{
    return !m_environment->ownAgentProcessIds().isEmpty();
}

QString DaemonController::ownDaemonBundlePath() const
{
    return m_environment->ownAgentPath();
}

QString DaemonController::agentBundleSuffix() const
{
    return AutoLaunchedManager::suffixForApplicationName(QFileInfo(ownDaemonBundlePath()).fileName());
}

AgentLink* DaemonController::communicationProtocol()
{
    QString why;
    if (m_communication) {
        if (m_communication->test(&why))
            return m_communication.get();
        error(QStringLiteral("communication error: %@"), why);
        m_communication.reset();
    }
    why.clear();
    m_communication = m_environment->connectToAgent(&why);
    if (!m_communication && !why.isEmpty())
        error(QStringLiteral("exception while connecting to menu bar service: %@"), why);
    return m_communication.get();
}

bool DaemonController::waitForTerminationOfDaemon(int seconds, const QList<qint64>& known)
{
    // Every agent seen during the wait must be gone entirely, not merely on its way out.
    QSet<qint64> awaited(known.cbegin(), known.cend());
    const auto gone = [this, &awaited] {
        for (const qint64 pid : m_environment->ownAgentProcessIds())
            awaited.insert(pid);
        return std::none_of(awaited.cbegin(), awaited.cend(), [this](qint64 pid) { return m_environment->isProcessRunning(pid); });
    };
    return sys::PollingWait::pollUntil(seconds * 10, gone, sys::PollingWait::checkInterval,
                                       [this](std::chrono::milliseconds duration) { m_environment->sleep(duration); });
}

bool DaemonController::launchAndConnectToDatabase(bool connect)
{
    if (isDaemonRunning())
        return true;
    QString why;
    if (!m_environment->launchAgent(connect, &why)) {
        error(QStringLiteral("error launching application: %@"), why);
        return false;
    }
    return true;
}

void DaemonController::disconnectFromDatabaseTimeout()
{
    error(QStringLiteral("timeout while waiting for daemon"));
    m_disconnectTimeoutTimer.stop();
    if (terminateIfRunning())
        launchAndConnectToDatabase(false);
    tellDelegateOnce();
}

void DaemonController::agentUsageChanged()
{
    if (m_started)
        startDaemonIfRequiredAndConnectToDatabase(m_daemonShouldBeConnectedToDatabase);
    updateAutoLaunchManager();
}
