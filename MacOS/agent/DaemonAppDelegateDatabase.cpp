#include "DaemonAppDelegate.h"

#include "menubar/MenuBarEnvironment.h"

#include "Core/logging/ErrorAdditions.h"
#include "Core/store/ContextAdditions.h"
#include "MacOS/shell/agent/AgentUsage.h"
#include "MacOS/shell/database/DiaryDatabaseController.h"
#include "MacOS/shell/dispose/DisposeCenter.h"
#include "platform/objectstore/Context.h"
#include "platform/objectstore/Sqlite.h"

// The agent holds the store only between an open and the next close: the main program hands it
// over through the remote service. When the agent is to hold it while another program still
// does (a quitting main program letting go, a main program that crashed), it waits for the
// store to be let go and takes it then.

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
        // Once for each reason: a wanted store is tried again and again.
        const QString failure = ErrorAdditions::recursiveDescription(loadError, true, false);
        if (failure != m_loadFailure)
            error(QStringLiteral("unable to load database: %@"), failure);
        m_loadFailure = failure;
        // Not connected, so that the next request tries again.
        DisposeCenter::sharedCenter().disposeRef(&m_database);
        m_connected = false;
        // A file that is no diary store any more: nothing is collected until the user sees to it.
        const store::sqlite::FileTrouble trouble = store::sqlite::fileTroubleOf(loadError);
        if (trouble != store::sqlite::FileTrouble::None && trouble != store::sqlite::FileTrouble::Full) {
            m_wantsDatabase = false;
            tellUserOnce(ErrorAdditions::recursiveDescription(loadError, false, true).section(QLatin1Char('\n'), 0, 0), ErrorAdditions::recursiveDescription(loadError, true, true));
        }
        return;
    }
    m_loadFailure.clear();
    // On a turn of its own: the answer lets go of the store whose signal it is.
    connect(
        m_database.get(), &DiaryDatabaseController::storeTroubleFound, this,
        [this, database = QPointer<DiaryDatabaseController>(m_database.get())](CoreDatabase::Trouble trouble) {
            if (database && database == m_database.get())
                storeTroubleFound(trouble);
        },
        Qt::QueuedConnection);
    connect(m_database.get(), &DiaryDatabaseController::storeTroubleEnded, this, [this] {
        log(QStringLiteral("the diary is saved again"));
        m_toldFullDisk = false;
    });
    if (m_database->storeTrouble() != CoreDatabase::Trouble::None) {
        storeTroubleFound(m_database->storeTrouble());
        return;
    }
    info(QStringLiteral("creating data collector manager..."));
    m_collectors.start(m_database->diary(), *this);
    // What the status menu sends is stored from now on.
    MenuBarEnvironment::current().diaryHeldHere = true;
}

void DaemonAppDelegate::storeTroubleFound(CoreDatabase::Trouble trouble)
{
    if (!m_database || trouble == CoreDatabase::Trouble::None)
        return;
    const auto [message, informative] = m_database->troubleTexts(trouble);
    error(QStringLiteral("%@ %@"), message, informative);
    if (trouble == CoreDatabase::Trouble::Full) {
        // It passes: the collectors wait and what they hold is saved once there is room. Told
        // once until then.
        if (!m_toldFullDisk)
            m_dependencies.tellUserInPassing(message, informative);
        m_toldFullDisk = true;
        return;
    }
    // Nothing more goes into it, and nothing of it is changed.
    stopCollectingAndCloseDatabase();
    tellUserOnce(message, informative);
}

void DaemonAppDelegate::tellUserOnce(const QString& message, const QString& informativeText)
{
    if (m_toldUser)
        return;
    m_toldUser = true;
    m_dependencies.tellUser(message, informativeText);
}

void DaemonAppDelegate::stopCollectingAndCloseDatabase()
{
    m_wantsDatabase = false;
    m_databaseWait.stop();
    if (!m_connected)
        return;
    m_connected = false;
    MenuBarEnvironment::current().diaryHeldHere = false;
    m_collectors.stop();
    if (m_database) {
        // What the collectors changed since the last save stays in the diary.
        if (store::Context* context = m_database->context()) {
            if (!ContextAdditions::save(*context))
                error(QStringLiteral("the diary could not be saved: what was collected since the last save is lost"));
        }
        m_database->unloadDatabase();
    }
    DisposeCenter::sharedCenter().disposeRef(&m_database);
}

void DaemonAppDelegate::takeDatabase()
{
    m_wantsDatabase = true;
    openDatabaseAndStartCollecting();
    if (!m_connected && DiaryDatabaseController::isHeldElsewhere())
        log(QStringLiteral("the diary is held by another program: it is taken once that lets go"));
    waitToTakeDatabase();
}

void DaemonAppDelegate::waitToTakeDatabase()
{
    if (m_connected || !m_wantsDatabase || m_terminating)
        return;
    // Held elsewhere: looked at often, as the holder lets go in a moment. Not loaded for another
    // reason (a full disk, a folder that cannot be made): tried again now and then.
    m_databaseWait.setInterval(DiaryDatabaseController::isHeldElsewhere() ? databaseWaitInterval : m_dependencies.loadRetryInterval);
    m_databaseWait.start();
}

void DaemonAppDelegate::takeDatabaseWhenFree()
{
    if (!m_wantsDatabase || m_connected || m_terminating) {
        m_databaseWait.stop();
        return;
    }
    if (DiaryDatabaseController::isHeldElsewhere()) {
        m_databaseWait.setInterval(databaseWaitInterval);
        return;
    }
    m_databaseWait.stop();
    openDatabaseAndStartCollecting();
    // Another program took it first, or it could not be loaded: wait again.
    waitToTakeDatabase();
}

void DaemonAppDelegate::mainProgramEnded()
{
    if (m_connected || m_terminating || m_dependencies.agentUsage() != AgentUsage::always)
        return;
    log(QStringLiteral("the main program ended without handing the diary over"));
    takeDatabase();
}
