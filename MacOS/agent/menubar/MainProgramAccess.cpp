#include "MainProgramAccess.h"

#include "platform/system/DistributedNotificationCenter.h"
#include "platform/system/InstallLayout.h"
#include "platform/system/ProcessList.h"
#include "platform/system/ProgramLauncher.h"

#include <algorithm>

MainProgramAccess MainProgramAccess::system()
{
    MainProgramAccess access;
    access.isRunning = [] {
        const QString mainProgram = sys::InstallLayout::mainProgramPath();
        const QList<sys::ProcessRecord> processes = sys::ProcessList::ownProcesses();
        return std::any_of(processes.cbegin(), processes.cend(),
                           [&mainProgram](const sys::ProcessRecord& record) { return record.executablePath == mainProgram; });
    };
    access.launch = [](const QStringList& arguments, QString* why) {
        return sys::ProgramLauncher::launchDetached(sys::InstallLayout::mainProgramPath(), arguments, nullptr, why);
    };
    access.postNotification = [](const QString& name) { sys::DistributedNotificationCenter::defaultCenter().post(name); };
    return access;
}
