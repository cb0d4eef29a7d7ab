#include "ProgramClasses.h"

#include "MacOS/agent/DaemonAppDelegate.h"
#include "MacOS/agent/DaemonMenuActions.h"
#include "MacOS/agent/TrashDetector.h"
#include "MacOS/shell/database/DiaryDatabaseController.h"
#include "platform/foundation/ClassRegistry.h"

void registerProgramClasses()
{
    foundation::ClassRegistry& registry = foundation::ClassRegistry::shared();
    registry.registerClass<DaemonAppDelegate>();
    registry.registerClass<DaemonMenuActions>();
    registry.registerClass<DiaryDatabaseController>();
    registry.registerClass<TrashDetector>();
}
