#pragma once

#include "MacOS/shell/agent/AgentEnvironment.h"
#include "MacOS/shell/agent/DaemonController.h"
#include "MacOS/shell/agent/AgentUsage.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

// A pretend system for the agent control: agent processes are entries of a list, and every
// request, kill and launch is written to an event list.
class FakeAgentEnvironment : public AgentEnvironment {
public:
    struct Agent {
        qint64 pid = 0;
        QString path;
        bool answers = true;         // serves the remote service
        bool survivesTerminate = false;
        bool survivesKill = false;
        // Ended, it stays this long on its way out: still running, but no longer showing its
        // program (as /proc shows no executable for a process that let go of its memory).
        qint64 lingersMs = 0;
        std::optional<qint64> goneAtMs;
    };

    static inline const QString agentPath = QStringLiteral("/opt/lorvendale/LorvendaleAgent");
    static inline const QString mainName = QStringLiteral(":1.main");

    QList<Agent> agents;
    QStringList events;
    bool launchFails = false;
    qint64 nextPid = 100;
    qint64 sleptMs = 0;
    QString expectedSender;
    std::function<void()> confirmationHandler;

    qint64 addAgent(bool answers = true, const QString& path = agentPath);
    bool hasAgent(qint64 pid) const;
    // The agent with that pid confirms (as the bus would deliver it).
    void confirmFrom(qint64 pid);
    static QString busName(qint64 pid) { return QStringLiteral(":1.%1").arg(pid); }

    QString ownAgentPath() const override { return agentPath; }
    QStringList runningProgramPaths(const QString& suffix) override;
    QList<qint64> ownAgentProcessIds() override;
    bool isProcessRunning(qint64 pid) override { return hasAgent(pid); }
    bool killProcess(qint64 pid) override;
    bool launchAgent(bool connectToDatabase, QString* why) override;
    std::unique_ptr<AgentLink> connectToAgent(QString* why) override;
    QString callbackName() override { return mainName; }
    void expectConfirmationFrom(const QString& agentName) override { expectedSender = agentName; }
    void setConfirmationHandler(std::function<void()> handler) override { confirmationHandler = std::move(handler); }
    void sleep(std::chrono::milliseconds duration) override;

    Agent* find(qint64 pid);
    void removeAgent(qint64 pid);
};

// "AgentUsage" held in memory.
class FakeAgentUsage : public AgentUsageSetting {
public:
    explicit FakeAgentUsage(QVariant initial) : current(std::move(initial)) {}

    QVariant current;
    std::function<void()> handler;
    bool disposed = false;

    void change(const QVariant& value)
    {
        current = value;
        if (handler)
            handler();
    }

    QVariant value() const override { return current; }
    void setChangeHandler(std::function<void()> h) override { handler = std::move(h); }
    void dispose() override { disposed = true; }
};

// Counts how often the agent control says that the store is free.
struct CountingDelegate : DaemonControllerDelegate {
    int told = 0;
    void daemonControllerFinishedDisconnectingDaemonFromDatabase(DaemonController*) override { ++told; }
};
