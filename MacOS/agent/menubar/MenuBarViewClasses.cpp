#include "MenuBarViewClasses.h"

#include "CameraImageMenuBarViewController.h"
#include "FeelingMenuBarViewController.h"
#include "ScreenCaptureMenuBarViewController.h"
#include "TextMenuBarViewController.h"

#include "platform/foundation/ClassRegistry.h"

void registerMenuBarViewClasses(foundation::ClassRegistry& registry)
{
    registry.registerClass<TextMenuBarViewController>();
    registry.registerClass<CameraImageMenuBarViewController>();
    registry.registerClass<ScreenCaptureMenuBarViewController>();
    registry.registerClass<FeelingMenuBarViewController>();
}
