#include "StatusItemController.h"

#include "StatusItemIcon.h"
#include "StatusItemPanel.h"
#include "StatusItemView.h"

#include "Core/configuration/ConfigurationNode.h"
#include "Core/logging/LocalizationAdditions.h"
#include "Core/registry/ElementInfo.h"
#include "MacOS/agent/StatusItemDelegate.h"
#include "MacOS/agent/menubar/MenuBarViewController.h"
#include "MacOS/shell/dispose/DisposeCenter.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>

StatusItemController::StatusItemController(StatusItemDelegate* delegate, bool showInTray, QObject* parent)
    : QObject(parent)
    , m_delegate(delegate)
    , m_generalConfiguration(std::make_unique<ConfigurationNode>(generalNodeKey))
    , m_menu(std::make_unique<QMenu>())
    , m_panel(std::make_unique<StatusItemPanel>())
{
    connect(m_generalConfiguration.get(), &ConfigurationNode::valueChanged, this, &StatusItemController::generalValueChanged);
    m_elementsConfiguration = ElementInfo::elementsConfiguration();
    if (m_elementsConfiguration)
        connect(m_elementsConfiguration, &ConfigurationNode::valueChanged, this, &StatusItemController::elementsValueChanged);

    m_blinkTimer.setInterval(blinkInterval);
    connect(&m_blinkTimer, &QTimer::timeout, this, &StatusItemController::blink);

    addCommand(QStringLiteral("ShowPanel"), QStringLiteral("panel"), &StatusItemController::popUpMenuOnStatusItem);
    m_menu->addSeparator();
    addCommand(QStringLiteral("OpenDiary"), QStringLiteral("diary"), &StatusItemController::openDiary);
    addCommand(QStringLiteral("Preferences"), QStringLiteral("preferences"), &StatusItemController::openPreferences);
    m_menu->addSeparator();
    addCommand(QStringLiteral("Quit"), QStringLiteral("quit"), &StatusItemController::quit);

    connect(m_panel->openButton(), &QPushButton::clicked, this, [this] {
        closeMenu();
        openDiary();
    });
    connect(m_panel->preferencesButton(), &QPushButton::clicked, this, [this] {
        closeMenu();
        openPreferences();
    });
    connect(m_panel->quitButton(), &QPushButton::clicked, this, [this] {
        closeMenu();
        quit();
    });
    connect(m_panel.get(), &StatusItemPanel::closed, this, &StatusItemController::menuClosed);

    m_view = std::make_unique<StatusItemView>(m_menu.get(), showInTray);
    connect(m_view.get(), &StatusItemView::clicked, this, &StatusItemController::popUpMenuOnStatusItem);
    awakeFromNib();
}

StatusItemController::~StatusItemController()
{
    dispose();
}

QAction* StatusItemController::addCommand(const QString& key, const QString& name, void (StatusItemController::*action)())
{
    const QString title = LocalizationAdditions::localizedStringForKey(this, key).replace(QStringLiteral("%@"), QStringLiteral("Lorvendale"));
    QAction* command = m_menu->addAction(title);
    command->setObjectName(name);
    connect(command, &QAction::triggered, this, action);
    return command;
}

void StatusItemController::awakeFromNib()
{
    updateIcon();
    updateMenuBarViews();
}

void StatusItemController::openDiary()
{
    if (m_delegate)
        m_delegate->statusItemClickedDiaryMenu();
}

void StatusItemController::openPreferences()
{
    if (m_delegate)
        m_delegate->statusItemClickedPreferencesMenu();
}

void StatusItemController::quit()
{
    if (m_delegate)
        m_delegate->statusItemClickedQuitMenu();
}

void StatusItemController::generalValueChanged(const QString& property)
{
    if (property == showIconBadgeKey || property == flashIconBadgeKey)
        updateIcon();
}

void StatusItemController::elementsValueChanged(const QString& property)
{
    if (property == ElementInfo::defaultElementsKey)
        updateMenuBarViews();
}

bool StatusItemController::generalFlag(const QString& key) const
{
    if (!m_generalConfiguration || m_generalConfiguration->isDisposed())
        return true;
    const QVariant value = m_generalConfiguration->value(key);
    return value.isValid() ? value.toBool() : true;
}

QList<MenuBarViewController*> StatusItemController::menuBars() const
{
    return m_menuBars;
}

int StatusItemController::highlightedCount() const
{
    return int(std::count_if(m_menuBars.cbegin(), m_menuBars.cend(), [](const MenuBarViewController* controller) { return controller->highlighted(); }));
}

QImage StatusItemController::icon() const
{
    return m_view ? m_view->icon() : QImage();
}

void StatusItemController::updateIcon()
{
    if (m_disposed)
        return;
    const bool showBadge = generalFlag(showIconBadgeKey);
    const bool blinking = generalFlag(flashIconBadgeKey);
    const int count = highlightedCount();
    if (count > 0 && blinking) {
        if (!m_blinkTimer.isActive()) {
            m_blinkState = 0;
            m_blinkTimer.start();
        }
    } else {
        stopBlinking();
    }
    m_view->setIcon(StatusItemIcon::iconWithBadge(StatusItemIcon::menuBarIcon(m_menuVisible), count, showBadge, blinking, m_blinkState));
}

void StatusItemController::blink()
{
    m_blinkState = m_blinkState == 0 ? 1 : 0;
    updateIcon();
}

void StatusItemController::stopBlinking()
{
    if (!m_blinkTimer.isActive())
        return;
    m_blinkTimer.stop();
    m_blinkState = 0;
}

void StatusItemController::updateMenuBarViews()
{
    if (m_disposed)
        return;
    QSet<QString> removalCandidates(m_elementIdToMenuBarMap.keyBegin(), m_elementIdToMenuBarMap.keyEnd());
    m_menuBars.clear();
    quint64 index = 0;
    for (const QVariant& entry : ElementInfo::defaultElements()) {
        const QString elementId = entry.toMap().value(ElementInfo::elementIdKey).toString();
        if (elementId.isEmpty()) {
            error(QStringLiteral("missing 'ElementID'"));
            continue;
        }
        MenuBarViewController* controller = m_elementIdToMenuBarMap.value(elementId);
        if (controller) {
            removalCandidates.remove(elementId);
        } else {
            controller = makeMenuBar(elementId);
            if (!controller)
                continue;
            connect(controller, &MenuBarViewController::highlightedChanged, this, &StatusItemController::updateIcon);
            m_elementIdToMenuBarMap.insert(elementId, controller);
        }
        // A kind listed twice still has one view.
        if (m_menuBars.contains(controller))
            continue;
        controller->setIndex(index++);
        m_menuBars.append(controller);
    }
    for (const QString& elementId : std::as_const(removalCandidates))
        forgetMenuBar(m_elementIdToMenuBarMap.take(elementId));
    // An open panel shows the new layout at once, not only from its next opening.
    if (m_panel->isVisible())
        fillPanel();
    updateIcon();
}

void StatusItemController::fillPanel()
{
    m_panel->removeItems();
    for (MenuBarViewController* controller : std::as_const(m_menuBars)) {
        const QString title = controller->elementInfo() ? controller->elementInfo()->title() : QString();
        m_panel->addItem(title, controller->view());
    }
}

MenuBarViewController* StatusItemController::makeMenuBar(const QString& elementId)
{
    ElementInfo* info = ElementInfo::elementInfoForElementId(elementId);
    if (!info) {
        error(QStringLiteral("unable to get ElementInfo for ID '%@'"), elementId);
        return nullptr;
    }
    const QMetaObject* controllerClass = info->menuBarViewControllerClass();
    if (!controllerClass)
        return nullptr;
    QObject* made = controllerClass->newInstance(Q_ARG(ElementInfo*, info), Q_ARG(QObject*, nullptr));
    auto* controller = qobject_cast<MenuBarViewController*>(made);
    if (!controller) {
        delete made;
        error(QStringLiteral("unable to create menubar view controller '%@'"), QString::fromLatin1(controllerClass->className()));
        return nullptr;
    }
    controller->setParent(this);
    connect(controller, &MenuBarViewController::menuCloseRequested, this, &StatusItemController::closeMenu);
    return controller;
}

void StatusItemController::forgetMenuBar(MenuBarViewController* controller)
{
    if (!controller)
        return;
    disconnect(controller, nullptr, this, nullptr);
    m_menuBars.removeAll(controller);
    DisposeCenter::sharedCenter().disposeLater(controller);
}

void StatusItemController::popUpMenuOnStatusItem()
{
    if (m_disposed || m_panel->isVisible())
        return;
    fillPanel();
    m_menuVisible = true;
    updateIcon();
    Q_EMIT menuVisibleChanged(true);
    m_panel->popUp(m_view->geometry());
}

void StatusItemController::closeMenu()
{
    if (m_panel && m_panel->isVisible())
        m_panel->close();
}

void StatusItemController::menuClosed()
{
    // The views live in their controllers between two openings.
    m_panel->removeItems();
    if (!m_menuVisible)
        return;
    m_menuVisible = false;
    updateIcon();
    Q_EMIT menuVisibleChanged(false);
}

bool StatusItemController::showWarning(const QString& title, const QString& text)
{
    return m_view && m_view->showWarning(title, text);
}

void StatusItemController::dispose()
{
    if (m_disposed)
        return;
    m_disposed = true;
    stopBlinking();
    if (m_panel) {
        disconnect(m_panel.get(), nullptr, this, nullptr);
        m_panel->close();
        m_panel->removeItems();
    }
    const QList<MenuBarViewController*> controllers = m_elementIdToMenuBarMap.values();
    m_elementIdToMenuBarMap.clear();
    m_menuBars.clear();
    for (MenuBarViewController* controller : controllers) {
        disconnect(controller, nullptr, this, nullptr);
        DisposeCenter::sharedCenter().dispose(controller);
        delete controller;
    }
    if (m_elementsConfiguration)
        disconnect(m_elementsConfiguration, nullptr, this, nullptr);
    m_elementsConfiguration.clear();
    if (m_generalConfiguration)
        m_generalConfiguration->dispose();
    if (m_view)
        m_view->dispose();
    m_delegate = nullptr;
}
