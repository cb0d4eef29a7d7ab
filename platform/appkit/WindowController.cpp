#include "WindowController.h"

#include "Window.h"

namespace appkit {

WindowController::WindowController(QObject* parent)
    : QObject(parent)
{
}

WindowController::~WindowController()
{
    delete m_window.data();
}

Window* WindowController::window()
{
    if (!m_windowLoaded) {
        m_windowLoaded = true;
        m_window = loadWindow();
        windowDidLoad();
    }
    return m_window;
}

bool WindowController::isWindowLoaded() const
{
    return m_windowLoaded;
}

void WindowController::showWindow()
{
    if (Window* shown = window())
        shown->makeKeyAndOrderFront();
}

void WindowController::close()
{
    if (m_window)
        m_window->close();
}

void WindowController::dispose()
{
}

Window* WindowController::loadWindow()
{
    return new Window;
}

void WindowController::windowDidLoad()
{
}

} // namespace appkit
