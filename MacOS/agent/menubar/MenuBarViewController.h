#pragma once

#include "MenuBarEnvironment.h"

#include "Core/logging/LoggingAdditions.h"
#include "platform/appkit/ViewController.h"

#include <QPointer>
#include <QVariant>

class ElementInfo;
class ElementConfigurationNode;
class MenuBarView;

// The view of one element kind in the agent's status menu. It lets the user act on today's
// element of its kind from there and sends what the user made as a menu-bar message to the
// process that holds the diary; it writes nothing into the diary itself. While today's element
// waits for the user it is highlighted, which its view shows and the status item counts.
class MenuBarViewController : public appkit::ViewController, public LoggingAdditions {
    Q_OBJECT
    Q_PROPERTY(bool highlighted READ highlighted WRITE setHighlighted NOTIFY highlightedChanged)
public:
    Q_INVOKABLE explicit MenuBarViewController(ElementInfo* elementInfo, QObject* parent = nullptr);
    MenuBarViewController(ElementInfo* elementInfo, const QString& nibName, QObject* parent = nullptr);
    ~MenuBarViewController() override;

    ElementInfo* elementInfo() const { return m_elementInfo; }
    // The kind's settings, which double as the blackboard the views watch.
    ElementConfigurationNode* configuration() const;

    bool highlighted() const { return m_highlighted; }
    void setHighlighted(bool highlighted);

    // The place among the status menu's views.
    quint64 index() const { return m_index; }
    void setIndex(quint64 index) { m_index = index; }

    // Sends the kind's message; a name or an object that is not given travels as no key. While
    // no program of the session holds the diary nobody would store it: it is not sent, the
    // program beeps, and the result is false.
    bool postMessage(const QString& message, const QVariant& object = QVariant());

    // Asks the menu that shows the view to close, at the next turn of the event loop.
    void closeMenu();

    void dispose() override;

    static MenuBarEnvironment& environment() { return MenuBarEnvironment::current(); }

Q_SIGNALS:
    void highlightedChanged(bool highlighted);
    void menuCloseRequested();

protected:
    void viewDidLoad() override;
    // A view made by the subclass becomes the controller's: its highlight follows the controller.
    void bindMenuBarView(MenuBarView* view);

private:
    void unbindMenuBarView();

    ElementInfo* m_elementInfo;
    quint64 m_index = 0;
    bool m_highlighted = false;
    QPointer<MenuBarView> m_menuBarView;
    QMetaObject::Connection m_viewBinding;
};
