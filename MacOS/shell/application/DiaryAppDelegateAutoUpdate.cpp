#include "DiaryAppDelegate.h"

#include "MakerAddresses.h"

#include "MacOS/shell/progress/ProgressLevel.h"
#include "platform/foundation/UserDefaults.h"

#include <QCoreApplication>

// Before an update replaces the program the diary is let go as at quit, but the agent is not
// asked to take it; when the install fails the diary is loaded again.

void DiaryAppDelegate::prepareForUpdateInstall()
{
    ProgressIndicator::sharedIndicator().setAllowVisible(true);
    {
        ProgressLevel level(2);
        foundation::UserDefaults::standard().synchronize();
        disposeDataBoundObjects();
        ProgressIndicator::sharedIndicator().step();
        ProgressIndicator::sharedIndicator().step();
    }
    ProgressIndicator::sharedIndicator().setAllowVisible(false);
}

void DiaryAppDelegate::updateInstallFailed()
{
    error(QStringLiteral("startup because auto update failed"));
    ProgressIndicator::sharedIndicator().setAllowVisible(true);
    if (!createDataBoundObjects()) {
        const QString mail = MakerAddresses::supportMailAddress();
        // The program ends with a failure status.
        alertThenTerminate({QStringLiteral("Unable open database after update installation failed."),
                            QStringLiteral("Please contact ") + mail + QStringLiteral(" to get support!"), QStringLiteral("OK"), {}},
                           1);
        return;
    }
    ProgressIndicator::sharedIndicator().setAllowVisible(false);
    showMainWindowOrTerminate();
}
