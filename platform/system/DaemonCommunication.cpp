#include "DaemonCommunication.h"

#include "BusPeer.h"
#include "platform/foundation/PlatformLog.h"

#include <QDBusMessage>

namespace sys {

DaemonCommunicationAdaptor::DaemonCommunicationAdaptor(DaemonCommunication& handler, QString acceptedCallerExecutable, QObject* parent)
    : QObject(parent)
    , m_handler(handler)
    , m_acceptedCaller(std::move(acceptedCallerExecutable))
    , m_connection(QString())
{
}

DaemonCommunicationAdaptor::~DaemonCommunicationAdaptor()
{
    unregisterService();
}

bool DaemonCommunicationAdaptor::registerService(const QDBusConnection& connection)
{
    unregisterService();
    m_connection = connection;
    if (!m_connection.isConnected())
        return false;
    if (!m_connection.registerObject(AgentService::objectPath, this, QDBusConnection::ExportScriptableSlots))
        return false;
    if (!m_connection.registerService(AgentService::serviceName)) {
        m_connection.unregisterObject(AgentService::objectPath);
        return false;
    }
    m_registered = true;
    return true;
}

void DaemonCommunicationAdaptor::unregisterService()
{
    if (!m_registered)
        return;
    m_connection.unregisterService(AgentService::serviceName);
    m_connection.unregisterObject(AgentService::objectPath);
    m_registered = false;
}

bool DaemonCommunicationAdaptor::fromAcceptedCaller(const char* operation) const
{
    if (!calledFromDBus())
        return true; // a direct call inside the agent
    const QString sender = message().service();
    if (BusPeer::isProgram(connection(), sender, m_acceptedCaller))
        return true;
    qCWarning(foundation::lcPlatform, "refused '%s' from %s: the caller is not our main program", operation, qPrintable(sender));
    return false;
}

void DaemonCommunicationAdaptor::test()
{
    m_handler.test();
}

void DaemonCommunicationAdaptor::terminate()
{
    if (fromAcceptedCaller("terminate"))
        m_handler.terminate();
}

void DaemonCommunicationAdaptor::connectToDatabase()
{
    if (fromAcceptedCaller("connectToDatabase"))
        m_handler.connectToDatabase();
}

void DaemonCommunicationAdaptor::disconnectFromDatabase(const QString& callbackBusName)
{
    if (fromAcceptedCaller("disconnectFromDatabase"))
        m_handler.disconnectFromDatabase(callbackBusName);
}

bool sendDisconnectedFromDatabase(const QDBusConnection& connection, const QString& callbackBusName)
{
    if (callbackBusName.isEmpty() || !connection.isConnected())
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(callbackBusName, AgentService::callbackObjectPath,
                                                      AgentService::callbackInterfaceName, QStringLiteral("disconnectedFromDatabase"));
    call.setAutoStartService(false);
    return connection.send(call);
}

} // namespace sys
