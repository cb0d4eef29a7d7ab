#include "DaemonAppDelegate.h"

#include <QDBusConnection>
#include <QTimer>

// The requests of the main program, one at a time on the main run loop. Each is one-way.

void DaemonAppDelegate::test()
{
}

void DaemonAppDelegate::terminate()
{
    info(QStringLiteral("app want's me to terminate"));
    // After the request has been served: quitting takes the service away.
    QTimer::singleShot(0, this, &DaemonAppDelegate::terminateApplication);
}

void DaemonAppDelegate::connectToDatabase()
{
    info(QStringLiteral("app want's me to connect to database"));
    openDatabaseAndStartCollecting();
}

void DaemonAppDelegate::disconnectFromDatabase(const QString& callbackBusName)
{
    info(QStringLiteral("app want's me to disconnect from database"));
    stopCollectingAndCloseDatabase();
    // Sent only now that the store is let go, and also when it was not held.
    if (!callbackBusName.isEmpty())
        sys::sendDisconnectedFromDatabase(QDBusConnection::sessionBus(), callbackBusName);
}
