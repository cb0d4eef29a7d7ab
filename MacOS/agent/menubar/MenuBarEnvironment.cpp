#include "MenuBarEnvironment.h"

#include "MacOS/collectors/capture/ScreenCaptureHelper.h"
#include "MacOS/collectors/days/CurrentDayDetector.h"
#include "MacOS/collectors/framework/MenuBarMessage.h"
#include "platform/system/DistributedNotificationCenter.h"

namespace {

MenuBarEnvironment systemEnvironment()
{
    MenuBarEnvironment environment;
    environment.postMenuBarMessage = [](const QVariantMap& userInfo) {
        sys::DistributedNotificationCenter::defaultCenter().post(MenuBarMessage::notificationName, QString(), userInfo);
    };
    environment.captureScreen = [](const QRectF& rect, foundation::Error* error) {
        return ScreenCaptureHelper::captureScreenInRect(rect, true, error);
    };
    environment.mainProgram = MainProgramAccess::system();
    return environment;
}

} // namespace

CurrentDayDetector& MenuBarEnvironment::currentDayDetector() const
{
    return dayDetector ? *dayDetector : CurrentDayDetector::sharedDetector();
}

bool MenuBarEnvironment::messagesAreTaken() const
{
    return diaryHeldHere || (mainProgram.isRunning && mainProgram.isRunning());
}

MenuBarEnvironment& MenuBarEnvironment::current()
{
    static MenuBarEnvironment environment = systemEnvironment();
    return environment;
}

void MenuBarEnvironment::reset()
{
    current() = systemEnvironment();
}
