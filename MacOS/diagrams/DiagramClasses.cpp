#include "DiagramClasses.h"

#include "creators/ElementDiagramCreator.h"
#include "page/DiagramViewController.h"
#include "sheet/NewDiagramSheetController.h"

#include "platform/foundation/ClassRegistry.h"

void registerDiagramClasses(foundation::ClassRegistry& registry)
{
    registry.registerClass<DiagramViewController>();
    registry.registerClass<NewDiagramSheetController>();
    registry.registerClass<ElementDiagramCreator>();
    registry.registerClass<TopicsDiagramCreator>();
    registry.registerClass<PlacesDiagramCreator>();
    registry.registerClass<PersonsDiagramCreator>();
    registry.registerClass<ComputerUsageDiagramCreator>();
    registry.registerClass<FeelingDiagramCreator>();
    registry.registerClass<WeatherDiagramCreator>();
    registry.registerClass<ApplicationsDiagramCreator>();
    registry.registerClass<CalendarDiagramCreator>();
    registry.registerClass<ScreenCaptureDiagramCreator>();
    registry.registerClass<CameraImageDiagramCreator>();
}
