#pragma once

#include <QDBusConnection>
#include <QString>
#include <QVariantList>

#include <chrono>
#include <memory>

namespace sys {

// The main program's handle on the agent's remote service. It talks to the one agent process
// that held the service name when it connected (by that process's unique bus name), and only
// when that process is our agent program.
class DaemonCommunicationProxy {
public:
    // Nothing when no process serves the name (errorText stays empty), or when the process that
    // serves it is not the agent program (errorText says so).
    static std::unique_ptr<DaemonCommunicationProxy> connectToAgent(const QDBusConnection& connection, const QString& agentExecutable,
                                                                    QString* errorText = nullptr);

    // The agent's unique bus name.
    const QString& agentBusName() const { return m_agentBusName; }

    // Each request is sent one-way; false when it could not be sent, or when the agent no longer
    // serves the name.
    bool test(QString* errorText = nullptr);
    bool terminate(QString* errorText = nullptr);
    bool connectToDatabase(QString* errorText = nullptr);
    bool disconnectFromDatabase(const QString& callbackBusName, QString* errorText = nullptr);
    // connectToDatabase, staying until the agent has served it (or the time is up): a program
    // that is about to end hands the store over this way, since the agent hears only requests
    // of a caller that is still there.
    bool connectToDatabaseAndWait(std::chrono::milliseconds timeout, QString* errorText = nullptr);

private:
    DaemonCommunicationProxy(QDBusConnection connection, QString agentBusName);
    bool send(const QString& member, const QVariantList& arguments, QString* errorText);

    QDBusConnection m_connection;
    QString m_agentBusName;
};

} // namespace sys
