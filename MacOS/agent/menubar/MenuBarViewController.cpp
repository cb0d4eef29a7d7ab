#include "MenuBarViewController.h"

#include "MenuBarView.h"

#include "Core/registry/ElementInfo.h"
#include "MacOS/collectors/framework/MenuBarMessage.h"
#include "platform/appkit/Beep.h"

#include <QTimer>

MenuBarViewController::MenuBarViewController(ElementInfo* elementInfo, QObject* parent)
    : MenuBarViewController(elementInfo, QString(), parent)
{
}

MenuBarViewController::MenuBarViewController(ElementInfo* elementInfo, const QString& nibName, QObject* parent)
    : appkit::ViewController(parent)
    , m_elementInfo(elementInfo)
{
    setNibName(nibName);
}

MenuBarViewController::~MenuBarViewController()
{
    unbindMenuBarView();
}

ElementConfigurationNode* MenuBarViewController::configuration() const
{
    return m_elementInfo ? m_elementInfo->configuration() : nullptr;
}

void MenuBarViewController::setHighlighted(bool highlighted)
{
    if (highlighted == m_highlighted)
        return;
    m_highlighted = highlighted;
    Q_EMIT highlightedChanged(highlighted);
}

bool MenuBarViewController::postMessage(const QString& message, const QVariant& object)
{
    if (!environment().messagesAreTaken()) {
        error(QStringLiteral("no program holds the diary, so the message '%@' is not sent: it would not be stored"), message);
        appkit::beep();
        return false;
    }
    QVariantMap userInfo{{MenuBarMessage::elementIdKey, m_elementInfo ? m_elementInfo->id() : QString()}};
    if (!message.isNull())
        userInfo.insert(MenuBarMessage::messageKey, message);
    if (object.isValid())
        userInfo.insert(MenuBarMessage::objectKey, object);
    if (environment().postMenuBarMessage)
        environment().postMenuBarMessage(userInfo);
    return true;
}

void MenuBarViewController::closeMenu()
{
    // The menu takes the view out of itself, which must not happen inside the view's own click.
    QTimer::singleShot(0, this, [this] { Q_EMIT menuCloseRequested(); });
}

void MenuBarViewController::dispose()
{
    unbindMenuBarView();
    appkit::ViewController::dispose();
}

void MenuBarViewController::viewDidLoad()
{
    appkit::ViewController::viewDidLoad();
    if (auto* menuBarView = qobject_cast<MenuBarView*>(view()))
        bindMenuBarView(menuBarView);
}

void MenuBarViewController::bindMenuBarView(MenuBarView* view)
{
    unbindMenuBarView();
    if (!view)
        return;
    m_menuBarView = view;
    view->setHighlighted(m_highlighted);
    m_viewBinding = connect(this, &MenuBarViewController::highlightedChanged, view, &MenuBarView::setHighlighted);
}

void MenuBarViewController::unbindMenuBarView()
{
    disconnect(m_viewBinding);
    m_menuBarView.clear();
}
