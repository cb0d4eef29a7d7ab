#include "AgentEnvironment.h"

#include "platform/system/DaemonCommunicationProxy.h"
#include "platform/system/DisconnectCallbackReceiver.h"
#include "platform/system/InstallLayout.h"
#include "platform/system/PollingWait.h"
#include "platform/system/ProcessList.h"
#include "platform/system/ProgramLauncher.h"

namespace {

// How long a quitting main program waits for the agent to take the store.
constexpr std::chrono::milliseconds handOverTimeout{30000};

class BusAgentLink : public AgentLink {
public:
    explicit BusAgentLink(std::unique_ptr<sys::DaemonCommunicationProxy> proxy) : m_proxy(std::move(proxy)) {}

    QString agentName() const override { return m_proxy->agentBusName(); }
    bool test(QString* why) override { return m_proxy->test(why); }
    bool terminate(QString* why) override { return m_proxy->terminate(why); }
    // Sent as the main program hands the store over at its end: it stays until the agent served it.
    bool connectToDatabase(QString* why) override { return m_proxy->connectToDatabaseAndWait(handOverTimeout, why); }
    bool disconnectFromDatabase(const QString& callbackName, QString* why) override { return m_proxy->disconnectFromDatabase(callbackName, why); }

private:
    std::unique_ptr<sys::DaemonCommunicationProxy> m_proxy;
};

class SystemAgentEnvironment : public AgentEnvironment {
public:
    QString ownAgentPath() const override { return sys::InstallLayout::agentProgramPath(); }

    QStringList runningProgramPaths(const QString& suffix) override { return sys::ProcessList::bundlePathesForProcess(suffix); }

    QList<qint64> ownAgentProcessIds() override
    {
        return sys::ProcessList::ownProgramIdsInThisSession(sys::InstallLayout::agentProgramName);
    }

    bool isProcessRunning(qint64 pid) override { return sys::ProcessList::isProcessRunningWithId(pid); }

    bool killProcess(qint64 pid) override { return sys::ProcessList::killProcessWithID(pid); }

    bool launchAgent(bool connectToDatabase, QString* why) override { return sys::ProgramLauncher::launchAgent(connectToDatabase, nullptr, why); }

    std::unique_ptr<AgentLink> connectToAgent(QString* why) override
    {
        std::unique_ptr<sys::DaemonCommunicationProxy> proxy
            = sys::DaemonCommunicationProxy::connectToAgent(QDBusConnection::sessionBus(), ownAgentPath(), why);
        if (!proxy)
            return nullptr;
        return std::make_unique<BusAgentLink>(std::move(proxy));
    }

    QString callbackName() override { return receiver().callbackBusName(); }

    void expectConfirmationFrom(const QString& agentName) override { receiver().expectCallFrom(agentName); }

    void setConfirmationHandler(std::function<void()> handler) override { m_handler = std::move(handler); }

    void sleep(std::chrono::milliseconds duration) override { sys::PollingWait::sleepFor(duration); }

private:
    // Served from the first use on, so that a program that never asks the agent serves nothing.
    sys::DisconnectCallbackReceiver& receiver()
    {
        if (!m_receiver) {
            m_receiver = std::make_unique<sys::DisconnectCallbackReceiver>();
            QObject::connect(m_receiver.get(), &sys::DisconnectCallbackReceiver::confirmed, m_receiver.get(), [this] {
                // A copy: the handler may be replaced while it runs.
                if (const std::function<void()> handler = m_handler)
                    handler();
            });
        }
        return *m_receiver;
    }

    std::unique_ptr<sys::DisconnectCallbackReceiver> m_receiver;
    std::function<void()> m_handler;
};

} // namespace

std::unique_ptr<AgentEnvironment> makeSystemAgentEnvironment()
{
    return std::make_unique<SystemAgentEnvironment>();
}
