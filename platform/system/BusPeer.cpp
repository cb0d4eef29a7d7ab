#include "BusPeer.h"

#include "ProcessList.h"

#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QDir>

#include <unistd.h>

namespace sys::BusPeer {

QString ownerOf(const QDBusConnection& connection, const QString& busName)
{
    if (!connection.isConnected() || busName.isEmpty())
        return {};
    const QDBusReply<QString> owner = connection.interface()->serviceOwner(busName);
    return owner.isValid() ? owner.value() : QString();
}

QString executableOf(const QDBusConnection& connection, const QString& busName)
{
    if (!connection.isConnected() || busName.isEmpty())
        return {};
    QDBusConnectionInterface* bus = connection.interface();
    const QDBusReply<uint> user = bus->serviceUid(busName);
    if (!user.isValid() || user.value() != ::getuid())
        return {};
    const QDBusReply<uint> pid = bus->servicePid(busName);
    if (!pid.isValid())
        return {};
    return ProcessList::pathForProcessWithID(pid.value());
}

bool isProgram(const QDBusConnection& connection, const QString& busName, const QString& executablePath)
{
    const QString executable = executableOf(connection, busName);
    return !executable.isEmpty() && executable == QDir::cleanPath(executablePath);
}

} // namespace sys::BusPeer
