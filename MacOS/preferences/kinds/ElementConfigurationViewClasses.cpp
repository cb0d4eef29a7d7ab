#include "ElementConfigurationViewClasses.h"

#include "ApplicationConfigurationViewController.h"
#include "CameraConfigurationViewController.h"
#include "NewsConfigurationViewController.h"
#include "PersonsConfigurationViewController.h"
#include "SimpleConfigurationViews.h"
#include "TextConfigurationViewController.h"
#include "WeatherConfigurationViewController.h"

#include "platform/foundation/ClassRegistry.h"

void registerElementConfigurationViewClasses(foundation::ClassRegistry& registry)
{
    registry.registerClass<NewsConfigurationViewController>();
    registry.registerClass<WeatherConfigurationViewController>();
    registry.registerClass<TextConfigurationViewController>();
    registry.registerClass<ApplicationConfigurationViewController>();
    registry.registerClass<MailElementConfigurationController>();
    registry.registerClass<PersonsConfigurationViewController>();
    registry.registerClass<WebsiteConfigurationViewController>();
    registry.registerClass<CameraConfigurationViewController>();
    registry.registerClass<MusicElementConfigurationViewController>();
}
