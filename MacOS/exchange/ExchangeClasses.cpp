#include "ExchangeClasses.h"

#include "kinds/FeelingExchange.h"
#include "kinds/PictureExchange.h"
#include "kinds/TextExchange.h"
#include "solving/ImportErrorHandler.h"

#include "platform/foundation/ClassRegistry.h"

void registerExchangeClasses(foundation::ClassRegistry& registry)
{
    registry.registerClass<TextExporter>();
    registry.registerClass<TextImporter>();
    registry.registerClass<FeelingExporter>();
    registry.registerClass<FeelingNewImporter>();
    registry.registerClass<PhotoExporter>();
    registry.registerClass<PhotoImporter>();
    registry.registerClass<CameraImageExporter>();
    registry.registerClass<CameraImageImporter>();
    registry.registerClass<ScreenCaptureExporter>();
    registry.registerClass<ScreenCaptureImporter>();
    registry.registerClass<DayImportErrorHandler>();
    registry.registerClass<SaveFailedImportErrorHandler>();
    registry.registerClass<ElementImportErrorHandler>();
    registry.registerClass<TextImportErrorHandler>();
}
