#include "DiaryAppDelegate.h"

#include "Core/configuration/ConfigurationNode.h"
#include "MacOS/shell/dispose/DisposeCenter.h"
#include "MacOS/shell/neighbours/Neighbours.h"
#include "MacOS/shell/neighbours/ProgramClass.h"
#include "platform/appkit/Window.h"
#include "platform/appkit/WindowController.h"
#include "platform/foundation/UserDefaults.h"

#include <QGuiApplication>
#include <QScreen>

// The welcome screen of the preferences part, shown at each launch until the user turns it off;
// a program without it shows nothing.

void DiaryAppDelegate::showWelcomeWindowIfRequired()
{
    if (!m_applicationConfiguration)
        return;
    const QVariant show = m_applicationConfiguration->value(showWelcomeScreenKey);
    if (show.isValid() && !foundation::variantToBool(show))
        return;
    showWelcomeWindow();
}

bool DiaryAppDelegate::showWelcomeWindow()
{
    if (!m_welcomeWindowController) {
        std::unique_ptr<QObject> object = ProgramClass::newInstance(NeighbourClass::welcomeWindowController);
        auto* controller = qobject_cast<appkit::WindowController*>(object.get());
        if (!controller)
            return false;
        controller->setParent(this);
        object.release();
        m_welcomeWindowController = controller;
        appkit::Window* window = controller->window();
        connect(window, &appkit::Window::willClose, this, &DiaryAppDelegate::hideWelcomeWindow);
        if (QScreen* screen = QGuiApplication::primaryScreen())
            window->move(screen->availableGeometry().center() - window->rect().center());
        Q_EMIT welcomeWindowVisibilityChanged(true);
    }
    // An open window only comes to the front.
    m_welcomeWindowController->showWindow();
    return true;
}

void DiaryAppDelegate::hideWelcomeWindow()
{
    if (!m_welcomeWindowController)
        return;
    if (appkit::Window* window = m_welcomeWindowController->isWindowLoaded() ? m_welcomeWindowController->window() : nullptr)
        disconnect(window, &appkit::Window::willClose, this, &DiaryAppDelegate::hideWelcomeWindow);
    // The window may be closing from inside its own controller's call.
    DisposeCenter::sharedCenter().disposeLater(&m_welcomeWindowController);
    Q_EMIT welcomeWindowVisibilityChanged(false);
}
