#include "FakeAgentEnvironment.h"

namespace {

class FakeLink : public AgentLink {
public:
    FakeLink(FakeAgentEnvironment& environment, qint64 pid) : m_environment(environment), m_pid(pid) {}

    QString agentName() const override { return FakeAgentEnvironment::busName(m_pid); }

    bool test(QString* why) override { return request(QStringLiteral("test"), why); }

    bool terminate(QString* why) override
    {
        if (!request(QStringLiteral("terminate"), why))
            return false;
        if (!m_environment.find(m_pid)->survivesTerminate)
            m_environment.removeAgent(m_pid);
        return true;
    }

    bool connectToDatabase(QString* why) override { return request(QStringLiteral("connectToDatabase"), why); }

    bool disconnectFromDatabase(const QString& callbackName, QString* why) override
    {
        return request(QStringLiteral("disconnectFromDatabase ") + callbackName, why);
    }

private:
    bool request(const QString& what, QString* why)
    {
        if (!m_environment.hasAgent(m_pid)) {
            *why = QStringLiteral("agent %1 is gone").arg(m_pid);
            return false;
        }
        m_environment.events.append(QStringLiteral("%1 %2").arg(what).arg(m_pid).trimmed());
        return true;
    }

    FakeAgentEnvironment& m_environment;
    qint64 m_pid;
};

} // namespace

qint64 FakeAgentEnvironment::addAgent(bool answers, const QString& path)
{
    Agent agent;
    agent.pid = nextPid++;
    agent.path = path;
    agent.answers = answers;
    agents.append(agent);
    return agent.pid;
}

FakeAgentEnvironment::Agent* FakeAgentEnvironment::find(qint64 pid)
{
    for (Agent& agent : agents) {
        if (agent.pid == pid)
            return &agent;
    }
    return nullptr;
}

bool FakeAgentEnvironment::hasAgent(qint64 pid) const
{
    return std::any_of(agents.cbegin(), agents.cend(), [pid](const Agent& agent) { return agent.pid == pid; });
}

void FakeAgentEnvironment::removeAgent(qint64 pid)
{
    Agent* agent = find(pid);
    if (agent && agent->lingersMs > 0) {
        agent->path.clear();
        agent->answers = false;
        agent->goneAtMs = sleptMs + agent->lingersMs;
        return;
    }
    agents.removeIf([pid](const Agent& agent) { return agent.pid == pid; });
}

void FakeAgentEnvironment::sleep(std::chrono::milliseconds duration)
{
    sleptMs += duration.count();
    agents.removeIf([this](const Agent& agent) { return agent.goneAtMs && *agent.goneAtMs <= sleptMs; });
}

void FakeAgentEnvironment::confirmFrom(qint64 pid)
{
    if (busName(pid) != expectedSender || !confirmationHandler)
        return;
    const std::function<void()> handler = confirmationHandler;
    handler();
}

QStringList FakeAgentEnvironment::runningProgramPaths(const QString& suffix)
{
    QStringList paths;
    for (const Agent& agent : agents) {
        if (agent.path.endsWith(suffix))
            paths.append(agent.path);
    }
    return paths;
}

QList<qint64> FakeAgentEnvironment::ownAgentProcessIds()
{
    QList<qint64> pids;
    for (const Agent& agent : agents) {
        if (agent.path == agentPath)
            pids.append(agent.pid);
    }
    return pids;
}

bool FakeAgentEnvironment::killProcess(qint64 pid)
{
    events.append(QStringLiteral("kill %1").arg(pid));
    if (!find(pid)->survivesKill)
        removeAgent(pid);
    return true;
}

bool FakeAgentEnvironment::launchAgent(bool connectToDatabase, QString* why)
{
    events.append(connectToDatabase ? QStringLiteral("launch connect") : QStringLiteral("launch disconnect"));
    if (launchFails) {
        *why = QStringLiteral("no such program");
        return false;
    }
    addAgent();
    return true;
}

std::unique_ptr<AgentLink> FakeAgentEnvironment::connectToAgent(QString* why)
{
    for (const Agent& agent : agents) {
        if (!agent.answers)
            continue;
        if (agent.path != agentPath) {
            *why = QStringLiteral("served by a program that is not our agent");
            return nullptr;
        }
        auto link = std::make_unique<FakeLink>(*this, agent.pid);
        link->test(why);
        return link;
    }
    return nullptr;
}
