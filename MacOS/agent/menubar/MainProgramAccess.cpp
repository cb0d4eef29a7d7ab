#include "MainProgramAccess.h"

#include "platform/system/DistributedNotificationCenter.h"
#include "platform/system/InstallLayout.h"
#include "platform/system/ProcessList.h"
#include "platform/system/ProgramLauncher.h"


MainProgramAccess MainProgramAccess::system()
{
    MainProgramAccess access;
    // A main program of another login has a diary and a bus of its own: it neither holds this
    // session's diary nor hears this session's requests.
    access.isRunning = [] { return !sys::ProcessList::ownProgramIdsInThisSession(sys::InstallLayout::mainProgramName).isEmpty(); };
    access.launch = [](const QStringList& arguments, QString* why) {
        return sys::ProgramLauncher::launchDetached(sys::InstallLayout::mainProgramPath(), arguments, nullptr, why);
    };
    access.postNotification = [](const QString& name) { sys::DistributedNotificationCenter::defaultCenter().post(name); };
    return access;
}
