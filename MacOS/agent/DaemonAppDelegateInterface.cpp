#include "DaemonAppDelegate.h"

#include <QDBusConnection>

// The requests of the main program, one at a time on the main run loop. Each is one-way.

void DaemonAppDelegate::test()
{
}

void DaemonAppDelegate::terminate()
{
    info(QStringLiteral("app want's me to terminate"));
    // The ending itself runs after the request has been served: it takes the service away.
    terminateApplication();
}

void DaemonAppDelegate::connectToDatabase()
{
    info(QStringLiteral("app want's me to connect to database"));
    takeDatabase();
}

void DaemonAppDelegate::disconnectFromDatabase(const QString& callbackBusName)
{
    info(QStringLiteral("app want's me to disconnect from database"));
    stopCollectingAndCloseDatabase();
    // Sent only now that the store is let go, and also when it was not held.
    if (!callbackBusName.isEmpty())
        sys::sendDisconnectedFromDatabase(QDBusConnection::sessionBus(), callbackBusName);
}
