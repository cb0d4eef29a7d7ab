#include "MeasuringCollectorClasses.h"

#include "MacOS/collectors/camera/DaemonCameraImageDataCollector.h"
#include "MacOS/collectors/music/MusicCollector.h"
#include "MacOS/collectors/news/DaemonNewsDataCollector.h"
#include "MacOS/collectors/usage/DaemonApplicationsDataCollector.h"
#include "MacOS/collectors/usage/DaemonComputerUsageDataCollector.h"
#include "MacOS/collectors/usage/DaemonFeelingDataCollector.h"
#include "MacOS/collectors/weather/WeatherDataCollector.h"
#include "platform/foundation/ClassRegistry.h"

void registerMeasuringCollectorClasses()
{
    foundation::ClassRegistry& registry = foundation::ClassRegistry::shared();
    registry.registerClass<DaemonApplicationsDataCollector>();
    registry.registerClass<MusicCollector>();
    registry.registerClass<DaemonNewsDataCollector>();
    registry.registerClass<WeatherDataCollector>();
    registry.registerClass<DaemonCameraImageDataCollector>();
    registry.registerClass<DaemonComputerUsageDataCollector>();
    registry.registerClass<DaemonFeelingDataCollector>();
}
