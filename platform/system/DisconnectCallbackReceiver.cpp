#include "DisconnectCallbackReceiver.h"

#include "platform/foundation/PlatformLog.h"

#include <QDBusMessage>

namespace sys {

DisconnectCallbackReceiver::DisconnectCallbackReceiver(const QDBusConnection& connection, QObject* parent)
    : QObject(parent)
    , m_connection(connection)
{
    m_registered = m_connection.isConnected()
        && m_connection.registerObject(AgentService::callbackObjectPath, this, QDBusConnection::ExportScriptableSlots);
}

DisconnectCallbackReceiver::~DisconnectCallbackReceiver()
{
    if (m_registered)
        m_connection.unregisterObject(AgentService::callbackObjectPath);
}

QString DisconnectCallbackReceiver::callbackBusName() const
{
    return m_registered ? m_connection.baseService() : QString();
}

void DisconnectCallbackReceiver::disconnectedFromDatabase()
{
    const QString sender = calledFromDBus() ? message().service() : QString();
    if (m_expectedSender.isEmpty() || sender != m_expectedSender) {
        qCWarning(foundation::lcPlatform, "refused 'disconnectedFromDatabase' from %s: it was not asked", qPrintable(sender));
        return;
    }
    Q_EMIT confirmed();
}

} // namespace sys
