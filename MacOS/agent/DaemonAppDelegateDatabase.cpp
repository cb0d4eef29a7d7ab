#include "DaemonAppDelegate.h"

#include "Core/logging/ErrorAdditions.h"
#include "Core/store/ContextAdditions.h"
#include "MacOS/shell/database/DiaryDatabaseController.h"
#include "MacOS/shell/dispose/DisposeCenter.h"
#include "platform/objectstore/Context.h"

// The agent holds the store only between an open and the next close: the main program hands it
// over through the remote service.

void DaemonAppDelegate::openDatabaseAndStartCollecting()
{
    if (m_connected)
        return;
    m_connected = true;
    info(QStringLiteral("creating database controller..."));
    m_database = std::make_unique<DiaryDatabaseController>();
    info(QStringLiteral("loading database..."));
    // The agent never makes the default content of a new store: the main program does.
    foundation::Error loadError;
    if (!m_database->loadDatabase(nullptr, &loadError)) {
        error(QStringLiteral("unable to load database: %@"), ErrorAdditions::recursiveDescription(loadError, true, false));
        // Not connected, so that the next request tries again.
        DisposeCenter::sharedCenter().disposeRef(&m_database);
        m_connected = false;
        return;
    }
    info(QStringLiteral("creating data collector manager..."));
    m_collectors.start(m_database->diary(), *this);
}

void DaemonAppDelegate::stopCollectingAndCloseDatabase()
{
    if (!m_connected)
        return;
    m_connected = false;
    m_collectors.stop();
    if (m_database) {
        // What the collectors changed since the last save stays in the diary.
        if (store::Context* context = m_database->context())
            ContextAdditions::save(*context);
        m_database->unloadDatabase();
    }
    DisposeCenter::sharedCenter().disposeRef(&m_database);
}
