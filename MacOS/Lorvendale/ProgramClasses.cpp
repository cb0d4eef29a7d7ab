#include "ProgramClasses.h"

#include "MacOS/collectors/framework/DaemonDataCollectorManager.h"
#include "MacOS/collectors/mail/MailCollector.h"
#include "MacOS/shell/agent/DaemonController.h"
#include "MacOS/shell/entry/DiaryApplication.h"
#include "platform/foundation/ClassRegistry.h"

void registerProgramClasses()
{
    foundation::ClassRegistry& registry = foundation::ClassRegistry::shared();
    registry.registerClass<DiaryApplication>();
    registry.registerClass<DaemonController>();
    registry.registerClass<DaemonDataCollectorManager>();
    registry.registerClass<MailCollector>();
}
