#pragma once

#include "platform/foundation/Disposable.h"

#include <QObject>
#include <QPointer>

namespace appkit {

class Window;

// A controller that owns one window, made when it is first asked for. Subclasses build their
// window in loadWindow() and finish it in windowDidLoad(); the window goes with the controller.
class WindowController : public QObject, public foundation::Disposable {
    Q_OBJECT
public:
    explicit WindowController(QObject* parent = nullptr);
    ~WindowController() override;

    // The window, loaded on first use.
    Window* window();
    bool isWindowLoaded() const;

    // Shows the window in front.
    virtual void showWindow();
    // Closes the window when it was loaded; a window never loaded stays unloaded.
    virtual void close();

    // Ends what the controller registered; nothing here.
    void dispose() override;

protected:
    // Builds the window; a plain empty window unless overridden.
    virtual Window* loadWindow();
    // Called once, right after the window was built.
    virtual void windowDidLoad();

private:
    QPointer<Window> m_window;
    bool m_windowLoaded = false;
};

} // namespace appkit
