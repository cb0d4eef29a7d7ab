#include "SleepWatcher.h"

#include "platform/foundation/PlatformLog.h"

namespace sys {

SleepWatcher::SleepWatcher(const QDBusConnection& connection, QObject* parent)
    : QObject(parent)
{
    if (!connection.isConnected()) {
        qCInfo(foundation::lcPlatform, "no system bus; sleep and wake are not watched");
        return;
    }
    QDBusConnection bus(connection);
    m_watching = bus.connect(loginManagerService, loginManagerPath, loginManagerInterface, QStringLiteral("PrepareForSleep"),
        this, SLOT(prepareForSleep(bool)));
}

void SleepWatcher::prepareForSleep(bool sleeping)
{
    if (sleeping)
        Q_EMIT willSleep();
    else
        Q_EMIT didWake();
}

} // namespace sys
