#include "ElementViewClasses.h"

#include "MacOS/daypage/applications/ApplicationsUsageElementViewController.h"
#include "MacOS/daypage/events/CalendarElementViewController.h"
#include "MacOS/daypage/events/ChatElementViewController.h"
#include "MacOS/daypage/feeling/FeelingElementViewController.h"
#include "MacOS/daypage/images/PictureElementViews.h"
#include "MacOS/daypage/mail/MailElementViewController.h"
#include "MacOS/daypage/music/MusicPageViewController.h"
#include "MacOS/daypage/news/NewsElementViewController.h"
#include "MacOS/daypage/persons/PersonsElementViewController.h"
#include "MacOS/daypage/text/TextElementViewController.h"
#include "MacOS/daypage/tokens/PlaceElementViewController.h"
#include "MacOS/daypage/tokens/TopicElementViewController.h"
#include "MacOS/daypage/usage/ComputerUsageViewController.h"
#include "MacOS/daypage/weather/WeatherElementViewController.h"
#include "MacOS/daypage/websites/WebsitesElementViewController.h"
#include "platform/foundation/ClassRegistry.h"

void registerElementViewClasses(foundation::ClassRegistry& registry)
{
    registry.registerClass<TextElementViewController>();
    registry.registerClass<MailElementViewController>();
    registry.registerClass<FeelingElementViewController>();
    registry.registerClass<ComputerUsageViewController>();
    registry.registerClass<WeatherElementViewController>();
    registry.registerClass<WebsitesElementViewController>();
    registry.registerClass<NewsElementViewController>();
    registry.registerClass<MusicPageViewController>();
    registry.registerClass<ApplicationsUsageElementViewController>();
    registry.registerClass<CalendarElementViewController>();
    registry.registerClass<ChatElementViewController>();
    registry.registerClass<TopicElementViewController>();
    registry.registerClass<PlaceElementViewController>();
    registry.registerClass<PersonsElementViewController>();
    registerPictureElementViewClasses(registry);
}
