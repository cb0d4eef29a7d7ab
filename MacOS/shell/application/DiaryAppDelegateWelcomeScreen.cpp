#include "DiaryAppDelegate.h"

#include "Core/configuration/ConfigurationNode.h"
#include "MacOS/shell/dispose/DisposeCenter.h"
#include "MacOS/shell/neighbours/Neighbours.h"
#include "MacOS/shell/neighbours/ProgramClass.h"
#include "platform/appkit/WindowController.h"
#include "platform/foundation/UserDefaults.h"

// The welcome screen of the preferences part, shown at each launch until the user turns it off;
// a program without it shows nothing.

void DiaryAppDelegate::showWelcomeWindowIfRequired()
{
    if (m_welcomeWindowController || !m_applicationConfiguration)
        return;
    const QVariant show = m_applicationConfiguration->value(showWelcomeScreenKey);
    if (show.isValid() && !foundation::variantToBool(show))
        return;
    std::unique_ptr<QObject> object = ProgramClass::newInstance(NeighbourClass::welcomeWindowController);
    auto* controller = qobject_cast<appkit::WindowController*>(object.get());
    if (!controller)
        return;
    controller->setParent(this);
    object.release();
    m_welcomeWindowController = controller;
    controller->showWindow();
}

void DiaryAppDelegate::hideWelcomeWindow()
{
    DisposeCenter::sharedCenter().disposeLater(&m_welcomeWindowController);
}
