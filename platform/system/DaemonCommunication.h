#pragma once

#include "AgentService.h"
#include "InstallLayout.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QString>

namespace sys {

// What the agent does for each request of the main program. Every request is one-way.
class DaemonCommunication {
public:
    virtual ~DaemonCommunication() = default;

    // Nothing: the main program proves that the connection works.
    virtual void test() = 0;
    virtual void terminate() = 0;
    virtual void connectToDatabase() = 0;
    // Let go of the store, then confirm to the call-back name (none when it is empty).
    virtual void disconnectFromDatabase(const QString& callbackBusName) = 0;
};

// Serves the agent's remote service on the bus for a handler: this object is what the bus sees
// at "/LorvendaleAgent". Requests arrive on its thread one at a time. Only our main program may
// change what the agent does: requests other than `test` from any other program are refused
// and logged.
class DaemonCommunicationAdaptor : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", LORVENDALE_DAEMON_COMMUNICATION_INTERFACE)
public:
    DaemonCommunicationAdaptor(DaemonCommunication& handler, QString acceptedCallerExecutable = InstallLayout::mainProgramPath(),
                               QObject* parent = nullptr);
    ~DaemonCommunicationAdaptor() override;

    // Serves this object at "/LorvendaleAgent" and takes the service name; false when the name is
    // taken (another agent serves it) or the bus cannot be reached.
    bool registerService(const QDBusConnection& connection = QDBusConnection::sessionBus());
    void unregisterService();
    bool isRegistered() const { return m_registered; }

public Q_SLOTS:
    Q_SCRIPTABLE Q_NOREPLY void test();
    Q_SCRIPTABLE Q_NOREPLY void terminate();
    Q_SCRIPTABLE Q_NOREPLY void connectToDatabase();
    Q_SCRIPTABLE Q_NOREPLY void disconnectFromDatabase(const QString& callbackBusName);

private:
    bool fromAcceptedCaller(const char* operation) const;

    DaemonCommunication& m_handler;
    const QString m_acceptedCaller;
    QDBusConnection m_connection;
    bool m_registered = false;
};

// The agent's confirmation that it let go of the store, sent one-way to the call-back object.
bool sendDisconnectedFromDatabase(const QDBusConnection& connection, const QString& callbackBusName);

} // namespace sys
