#include "DiaryAppDelegate.h"

#include "Core/logging/ErrorAdditions.h"
#include "Core/logging/LocalizationAdditions.h"
#include "Core/model/Diary.h"
#include "Core/store/ContextAdditions.h"
#include "MacOS/shell/database/DiaryDatabaseController.h"
#include "MacOS/shell/dispose/DisposeCenter.h"
#include "MacOS/shell/mainwindow/MainWindowController.h"
#include "MacOS/shell/progress/ProgressLevel.h"
#include "platform/appkit/WindowController.h"
#include "platform/objectstore/Context.h"
#include "platform/system/DistributedNotificationCenter.h"

// The objects that exist only while the diary is loaded: the loaded store, the default content
// of a new one, the collector manager, the main window controller, the preference window
// controller (made on demand) and two observations. They are made in one operation and disposed
// in one operation, in a strict order each way.

bool DiaryAppDelegate::createDataBoundObjects(foundation::Error* error)
{
    if (error)
        *error = foundation::Error();
    auto text = [this](const char* key) { return LocalizationAdditions::localizedStringForKey(this, QString::fromLatin1(key)); };
    ProgressLevel level(3, text("ProgressIndicatorLabel_LoadingDatabase"));
    ProgressIndicator& indicator = ProgressIndicator::sharedIndicator();
    try {
        bool created = false;
        foundation::Error loadError;
        if (!m_databaseController->loadDatabase(&created, &loadError)) {
            const foundation::Error failure = ErrorAdditions::errorWithUserInfo(
                {{foundation::ErrorKey::LocalizedDescription, QStringLiteral("Unable to load database")}, {foundation::ErrorKey::UnderlyingError, QVariant::fromValue(loadError)}});
            ErrorAdditions::deliver(failure, error, *this);
            return false;
        }
        if (created)
            createDefaultContent();
        // On a turn of its own, never inside the save that failed.
        connect(m_databaseController.get(), &DiaryDatabaseController::storeTroubleFound, this, &DiaryAppDelegate::tellStoreTrouble,
                Qt::ConnectionType(Qt::UniqueConnection | Qt::QueuedConnection));
        indicator.stepTitle(text("ProgressIndicatorLabel_LoadingRuntime"));

        registerForDatabaseDeletionNotifications();
        sys::DistributedNotificationCenter::defaultCenter().addObserver(this, openPreferencesNotificationName,
                                                                        [this](const sys::DistributedNotification&) { openPreferencesNotification(); });
        // From here the main program collects.
        m_collectors.start(m_databaseController->diary(), *this);

        indicator.stepTitle(text("ProgressIndicatorLabel_LoadingGUI"));
        m_mainWindowController = new MainWindowController(m_databaseController.get(), this);
        connect(m_mainWindowController, &MainWindowController::windowClosedByUser, this, [this] { quit(); });
        indicator.step();
        return true;
    } catch (const foundation::Exception& exception) {
        if (exception.callStackSymbols().isEmpty())
            this->error(QStringLiteral("error creating data bound objects: %@"), exception.description());
        else
            this->error(QStringLiteral("error creating data bound objects: %@ at %@"), exception.description(), exception.callStackSymbols().join(QLatin1Char('\n')));
        disposeDataBoundObjects();
        if (error)
            *error = ErrorAdditions::errorWithUserInfo(
                {{foundation::ErrorKey::LocalizedDescription, QStringLiteral("Exception")}, {ErrorAdditions::underlyingExceptionKey, QVariant::fromValue(exception)}});
        return false;
    }
}

void DiaryAppDelegate::createDefaultContent()
{
    store::Context* context = m_databaseController->context();
    try {
        ContextAdditions::save(*context);
        m_databaseController->createDefaultDiagrams();
        m_databaseController->createDefaultSearches();
        m_databaseController->createDefaultBookmarks();
        ContextAdditions::save(*context);
    } catch (const foundation::Exception& exception) {
        error(QStringLiteral("error creating default elements: %@"), exception.description());
        context->rollback();
    }
}

void DiaryAppDelegate::disposeDataBoundObjects()
{
    hideWelcomeWindow();
    DisposeCenter::sharedCenter().disposeLater(&m_mainWindowController);
    DisposeCenter::sharedCenter().disposeLater(&m_preferenceWindowController);
    m_collectors.stop();
    sys::DistributedNotificationCenter::defaultCenter().removeObserver(this, openPreferencesNotificationName);
    unregisteForDatabaseDeletionNotifications();
    if (store::Context* context = m_databaseController->context()) {
        if (!ContextAdditions::save(*context))
            error(QStringLiteral("the diary could not be saved: what changed since the last save is lost"));
    }
    m_databaseController->unloadDatabase();
}

void DiaryAppDelegate::tellStoreTrouble(CoreDatabase::Trouble trouble)
{
    // The question at quit already says why the changes cannot be saved.
    if (trouble == CoreDatabase::Trouble::None || isTerminating() || m_quitQuestionOpen)
        return;
    // Collecting into a store that keeps nothing only fails; the user's own work stays on screen.
    if (trouble == CoreDatabase::Trouble::Damaged)
        m_collectors.stop();
    const auto [message, informative] = m_databaseController->troubleTexts(trouble);
    m_dependencies.alerts->show({message, informative, QStringLiteral("OK"), {}}, this, {});
}

void DiaryAppDelegate::openPreferencesNotification()
{
    // The agent's request still shows the diary when there is no preference window.
    if (!showPreferenceWindow())
        showMainWindow(true);
}
