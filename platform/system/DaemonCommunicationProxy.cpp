#include "DaemonCommunicationProxy.h"

#include "AgentService.h"
#include "BusPeer.h"

#include <QDBusMessage>

namespace sys {
namespace {

bool failWith(QString* errorText, const QString& why)
{
    if (errorText)
        *errorText = why;
    return false;
}

} // namespace

DaemonCommunicationProxy::DaemonCommunicationProxy(QDBusConnection connection, QString agentBusName)
    : m_connection(std::move(connection))
    , m_agentBusName(std::move(agentBusName))
{
}

std::unique_ptr<DaemonCommunicationProxy> DaemonCommunicationProxy::connectToAgent(const QDBusConnection& connection,
                                                                                 const QString& agentExecutable, QString* errorText)
{
    if (errorText)
        errorText->clear();
    if (!connection.isConnected())
        return nullptr;
    const QString owner = BusPeer::ownerOf(connection, AgentService::serviceName);
    if (owner.isEmpty())
        return nullptr;
    if (!BusPeer::isProgram(connection, owner, agentExecutable)) {
        failWith(errorText, QStringLiteral("the service '%1' is served by %2, which is not the agent program '%3'")
                                .arg(AgentService::serviceName, owner, agentExecutable));
        return nullptr;
    }
    std::unique_ptr<DaemonCommunicationProxy> proxy(new DaemonCommunicationProxy(connection, owner));
    if (!proxy->test(errorText))
        return nullptr;
    return proxy;
}

bool DaemonCommunicationProxy::test(QString* errorText)
{
    if (BusPeer::ownerOf(m_connection, AgentService::serviceName) != m_agentBusName)
        return failWith(errorText, QStringLiteral("the agent %1 no longer serves '%2'").arg(m_agentBusName, AgentService::serviceName));
    return send(QStringLiteral("test"), {}, errorText);
}

bool DaemonCommunicationProxy::terminate(QString* errorText)
{
    return send(QStringLiteral("terminate"), {}, errorText);
}

bool DaemonCommunicationProxy::connectToDatabase(QString* errorText)
{
    return send(QStringLiteral("connectToDatabase"), {}, errorText);
}

bool DaemonCommunicationProxy::connectToDatabaseAndWait(std::chrono::milliseconds timeout, QString* errorText)
{
    QDBusMessage call = QDBusMessage::createMethodCall(m_agentBusName, AgentService::objectPath, AgentService::interfaceName,
                                                      QStringLiteral("connectToDatabase"));
    call.setAutoStartService(false);
    const QDBusMessage answer = m_connection.call(call, QDBus::Block, int(timeout.count()));
    if (answer.type() == QDBusMessage::ErrorMessage)
        return failWith(errorText, QStringLiteral("'connectToDatabase' to %1: %2").arg(m_agentBusName, answer.errorMessage()));
    return true;
}

bool DaemonCommunicationProxy::disconnectFromDatabase(const QString& callbackBusName, QString* errorText)
{
    return send(QStringLiteral("disconnectFromDatabase"), {callbackBusName}, errorText);
}

bool DaemonCommunicationProxy::send(const QString& member, const QVariantList& arguments, QString* errorText)
{
    QDBusMessage call = QDBusMessage::createMethodCall(m_agentBusName, AgentService::objectPath, AgentService::interfaceName, member);
    call.setArguments(arguments);
    call.setAutoStartService(false);
    if (!m_connection.send(call))
        return failWith(errorText, QStringLiteral("unable to send '%1' to %2: %3").arg(member, m_agentBusName, m_connection.lastError().message()));
    return true;
}

} // namespace sys
