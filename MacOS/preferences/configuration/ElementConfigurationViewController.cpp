#include "ElementConfigurationViewController.h"

#include "platform/foundation/NotificationCenter.h"

ElementConfigurationViewController::ElementConfigurationViewController(QObject* parent)
    : appkit::ViewController(parent)
{
}

ElementConfigurationViewController::~ElementConfigurationViewController() = default;

bool ElementConfigurationViewController::initWithConfiguration(ConfigurationNode*, Diary*)
{
    error(QStringLiteral("initWithConfiguration not implemented"));
    return false;
}

void ElementConfigurationViewController::wantClose()
{
    foundation::NotificationCenter::defaultCenter().post(closeNotificationName, this);
}

bool ElementConfigurationViewController::requiresConfiguration(ConfigurationNode*) const
{
    return false;
}
