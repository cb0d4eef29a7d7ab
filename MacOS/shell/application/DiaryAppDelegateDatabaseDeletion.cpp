#include "DiaryAppDelegate.h"

#include "Core/logging/ErrorAdditions.h"
#include "Core/logging/LocalizationAdditions.h"
#include "Core/store/ApplicationSupportDirectory.h"
#include "MacOS/shell/database/DiaryDatabaseController.h"
#include "MacOS/shell/progress/ProgressLevel.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The progress window is allowed while the work runs and forbidden again afterwards.
class AllowedProgressWindow {
public:
    AllowedProgressWindow() { ProgressIndicator::sharedIndicator().setAllowVisible(true); }
    ~AllowedProgressWindow() { ProgressIndicator::sharedIndicator().setAllowVisible(false); }
    AllowedProgressWindow(const AllowedProgressWindow&) = delete;
    AllowedProgressWindow& operator=(const AllowedProgressWindow&) = delete;
};

} // namespace

void DiaryAppDelegate::registerForDatabaseDeletionNotifications()
{
    foundation::NotificationCenter::defaultCenter().addObserver(this, deleteDatabaseNotificationName, m_databaseController.get(),
                                                                [this](const foundation::Notification&) { deleteDatabaseNotification(); });
}

void DiaryAppDelegate::unregisteForDatabaseDeletionNotifications()
{
    foundation::NotificationCenter::defaultCenter().removeObserver(this, deleteDatabaseNotificationName, m_databaseController.get());
}

void DiaryAppDelegate::deleteDatabaseNotification()
{
    auto text = [this](const char* key) { return LocalizationAdditions::localizedStringForKey(this, QString::fromLatin1(key)); };
    m_dependencies.alerts->show({text("Alert_DeleteAllDataQuestion_Message"), text("Alert_DeleteAllDataQuestion_Information"),
                                 text("Alert_DeleteAllDataQuestion_YesDelete"), text("Alert_DeleteAllDataQuestion_DontDelete")},
                                this, [this](bool yes) {
                                    if (yes && !isTerminating())
                                        deleteDatabaseWithoutAsking();
                                });
}

void DiaryAppDelegate::deleteDatabaseWithoutAsking()
{
    auto text = [this](const char* key) { return LocalizationAdditions::localizedStringForKey(this, QString::fromLatin1(key)); };
    bool deleted = false;
    bool reloaded = false;
    foundation::Error reloadError;
    {
        AllowedProgressWindow allowed;
        ProgressLevel level(6, text("ProgressIndicatorLabel_DeletingDatabase"));
        ProgressIndicator& indicator = ProgressIndicator::sharedIndicator();
        foundation::UserDefaults::standard().synchronize();
        disposeDataBoundObjects();
        indicator.step();
        indicator.step();
        deleted = m_databaseController->deleteDatabase();
        indicator.step();
        // Data of older versions of the agent.
        const QString oldDaemonData = QDir(ApplicationSupportDirectory::path()).filePath(oldDaemonFolderName);
        if (QFileInfo::exists(oldDaemonData) && !QDir(oldDaemonData).removeRecursively())
            error(QStringLiteral("unable to delete daemon data: %@"), oldDaemonData);
        indicator.step();
        reloaded = createDataBoundObjects(&reloadError);
        indicator.step();
        indicator.step();
    }
    // Without a diary there is no window to show: the program says why and ends.
    if (!reloaded) {
        error(QStringLiteral("unable to create data bound objects: %@"), ErrorAdditions::recursiveDescription(reloadError, true, false));
        alertAndTerminate(text("UnableToReloadDatabase"), reloadError, 1);
        return;
    }
    if (deleted) {
        showMainWindowOrTerminate();
        return;
    }
    m_dependencies.alerts->show({text("MessageBox_UnableToDeleteDatabaseMessageText"), text("MessageBox_UnableToDeleteDatabaseInformativeText"), QStringLiteral("OK"), {}},
                                this, [this](bool) {
                                    if (!isTerminating())
                                        showMainWindowOrTerminate();
                                });
}
