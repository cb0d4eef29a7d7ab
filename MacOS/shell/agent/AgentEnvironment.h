#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>

// The main program's handle on one running agent that serves the remote service.
class AgentLink {
public:
    virtual ~AgentLink() = default;

    // The agent's unique name on the bus.
    virtual QString agentName() const = 0;
    // Each request is one-way, except that connectToDatabase (sent at the main program's end)
    // stays until the agent served it; false with a reason when it could not be sent.
    virtual bool test(QString* why) = 0;
    virtual bool terminate(QString* why) = 0;
    virtual bool connectToDatabase(QString* why) = 0;
    virtual bool disconnectFromDatabase(const QString& callbackName, QString* why) = 0;
};

// What the agent control needs of the system: the agent's processes, its launch, its remote
// service and the call-back through which it confirms. The program uses the real system;
// tests give their own.
class AgentEnvironment {
public:
    virtual ~AgentEnvironment() = default;

    // Where this installation's agent lives.
    virtual QString ownAgentPath() const = 0;
    // Executable paths of our user's running processes that end with the suffix.
    virtual QStringList runningProgramPaths(const QString& suffix) = 0;
    // Numbers of our user's processes that run this installation's agent.
    virtual QList<qint64> ownAgentProcessIds() = 0;
    // Whether the process exists at all: an ending process stops showing its executable some
    // time before it is gone.
    virtual bool isProcessRunning(qint64 pid) = 0;
    // Starts "/bin/kill" for the process and waits for it; false when that failed.
    virtual bool killProcess(qint64 pid) = 0;
    virtual bool launchAgent(bool connectToDatabase, QString* why) = 0;
    // A link to the agent that serves the remote service, when that is this installation's
    // agent; nothing when none serves it (why stays empty) or when it cannot be used (why says so).
    virtual std::unique_ptr<AgentLink> connectToAgent(QString* why) = 0;

    // The name the agent calls back, and the one agent whose confirmation is heard.
    virtual QString callbackName() = 0;
    virtual void expectConfirmationFrom(const QString& agentName) = 0;
    virtual void setConfirmationHandler(std::function<void()> handler) = 0;

    // Blocks the calling thread; no events are served meanwhile.
    virtual void sleep(std::chrono::milliseconds duration) = 0;
};

// The environment of the running program: the process table, the install layout and the
// session bus.
std::unique_ptr<AgentEnvironment> makeSystemAgentEnvironment();
