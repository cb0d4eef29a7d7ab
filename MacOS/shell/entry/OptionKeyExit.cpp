#include "OptionKeyExit.h"

#include "StartupAlerts.h"
#include "MacOS/shell/agent/AutoLaunchedManager.h"
#include "MacOS/shell/agent/DaemonController.h"
#include "platform/foundation/StringFormat.h"
#include "platform/system/InstallLayout.h"
#include "platform/system/KeyboardModifiers.h"

namespace OptionKeyExit {

bool requested()
{
    return sys::KeyboardModifiers::optionKeyHeld();
}

int perform(StartupAlerts& alerts)
{
    const QString agentName = sys::InstallLayout::agentProgramName;
    AutoLaunchedManager().removeAutoLaunchApplication(AutoLaunchedManager::suffixForApplicationName(agentName));
    DaemonController::justKillAllDeamonProcesses();
    alerts.show(QStringLiteral("Menu Bar Service successfully terminated"),
                foundation::format(QStringLiteral("The process '%@' was terminated because you pressed the Option key (ALT) while launching Lorvendale."),
                                   agentName));
    return 0;
}

} // namespace OptionKeyExit
