#include "ProgramClasses.h"

#include "MacOS/agent/DaemonAppDelegate.h"
#include "MacOS/agent/DaemonMenuActions.h"
#include "MacOS/agent/TrashDetector.h"
#include "MacOS/agent/menubar/MenuBarViewClasses.h"
#include "MacOS/collectors/capture/ScreenCaptureCollector.h"
#include "MacOS/collectors/framework/DaemonDataCollectorManager.h"
#include "MacOS/collectors/framework/MeasuringCollectorClasses.h"
#include "MacOS/collectors/mail/MailCollector.h"
#include "MacOS/collectors/registration/CalendarWebsitesChatClasses.h"
#include "MacOS/exchange/ExchangeClasses.h"
#include "MacOS/search/engine/SearchEngine.h"
#include "MacOS/shell/database/DiaryDatabaseController.h"
#include "platform/foundation/ClassRegistry.h"

void registerProgramClasses()
{
    foundation::ClassRegistry& registry = foundation::ClassRegistry::shared();
    registry.registerClass<DaemonAppDelegate>();
    registry.registerClass<DaemonMenuActions>();
    registry.registerClass<DaemonDataCollectorManager>();
    registry.registerClass<MailCollector>();
    registry.registerClass<ScreenCaptureCollector>();
    registerCalendarWebsitesChatCollectors(registry);
    registerMeasuringCollectorClasses();
    registry.registerClass<DiaryDatabaseController>();
    registry.registerClass<SearchEngine>();
    registry.registerClass<TrashDetector>();
    registerMenuBarViewClasses(registry);
    registerExchangeClasses(registry);
}
