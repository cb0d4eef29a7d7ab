#include "ExchangeClasses.h"

#include "kinds/CollectedExchange.h"
#include "kinds/FeelingExchange.h"
#include "kinds/MessageExchange.h"
#include "kinds/NamedRecordExchange.h"
#include "kinds/PictureExchange.h"
#include "kinds/TextExchange.h"
#include "kinds/UsageExchange.h"
#include "kinds/WeatherExchange.h"
#include "solving/ImportErrorHandler.h"

#include "platform/foundation/ClassRegistry.h"

void registerExchangeClasses(foundation::ClassRegistry& registry)
{
    registry.registerClass<TextExporter>();
    registry.registerClass<TextImporter>();
    registry.registerClass<FeelingExporter>();
    registry.registerClass<FeelingNewImporter>();
    registry.registerClass<WeatherExporter>();
    registry.registerClass<WeatherElementImporter>();
    registry.registerClass<MailExporter>();
    registry.registerClass<MailImporter>();
    registry.registerClass<CalendarExporter>();
    registry.registerClass<CalendarImporter>();
    registry.registerClass<NewsExporter>();
    registry.registerClass<NewsElementImporter>();
    registry.registerClass<ChatExporter>();
    registry.registerClass<ChatImporter>();
    registry.registerClass<WebsiteExporter>();
    registry.registerClass<WebsiteImporter>();
    registry.registerClass<MusicExporter>();
    registry.registerClass<MusicElementImporter>();
    registry.registerClass<PhotoExporter>();
    registry.registerClass<PhotoImporter>();
    registry.registerClass<CameraImageExporter>();
    registry.registerClass<CameraImageImporter>();
    registry.registerClass<ScreenCaptureExporter>();
    registry.registerClass<ScreenCaptureImporter>();
    registry.registerClass<ComputerUsageExporter>();
    registry.registerClass<ComputerUsageImporter>();
    registry.registerClass<ApplicationExporter>();
    registry.registerClass<ApplicationImporter>();
    registry.registerClass<PersonExporter>();
    registry.registerClass<PersonImporter>();
    registry.registerClass<PlaceExporter>();
    registry.registerClass<PlaceImporter>();
    registry.registerClass<TopicExporter>();
    registry.registerClass<TopicImporter>();
    registry.registerClass<DayImportErrorHandler>();
    registry.registerClass<SaveFailedImportErrorHandler>();
    registry.registerClass<ElementImportErrorHandler>();
    registry.registerClass<TextImportErrorHandler>();
}
