#include "PreferenceWindowController.h"

#include "AutoUpdatePreferenceViewController.h"
#include "GeneralPreferenceViewController.h"
#include "PreferenceToolbarIcons.h"

#include "Core/logging/LocalizationAdditions.h"
#include "MacOS/preferences/appearance/AppearancePreferenceViewController.h"
#include "MacOS/preferences/database/DatabasePreferenceViewController.h"
#include "MacOS/preferences/pagelayout/DefaultElementsConfigurationViewController.h"
#include "MacOS/shell/database/DiaryDatabaseController.h"
#include "MacOS/shell/dispose/DisposeCenter.h"
#include "MacOS/shell/views/ContainerView.h"
#include "platform/appkit/Autoresizing.h"
#include "platform/appkit/FrameWatcher.h"
#include "platform/appkit/Window.h"
#include "platform/foundation/UserDefaults.h"

#include <QAction>
#include <QActionGroup>
#include <QIcon>
#include <QScreen>
#include <QToolBar>
#include <QVariantAnimation>

namespace {

constexpr int initialWidth = 560;
constexpr int initialContainerHeight = 300;

} // namespace

PreferenceWindowController::PreferenceWindowController(QObject* parent)
    : appkit::WindowController(parent)
{
}

PreferenceWindowController::~PreferenceWindowController()
{
    if (m_resizeAnimation)
        m_resizeAnimation->stop();
}

bool PreferenceWindowController::initWithDatabase(DiaryDatabaseController* databaseController)
{
    m_databaseController = databaseController;
    return databaseController != nullptr;
}

QList<PreferenceWindowController::Pane> PreferenceWindowController::panes()
{
    return {
        {pageConfigurationItemIdentifier, QStringLiteral("Toolbar_PageConfiguration"),
         [this] { return new DefaultElementsConfigurationViewController(m_databaseController ? m_databaseController->diary() : nullptr); }},
        {generalItemIdentifier, QStringLiteral("Toolbar_General"), [] { return new GeneralPreferenceViewController; }},
        {appearanceItemIdentifier, QStringLiteral("Toolbar_Appearance"), [] { return new AppearancePreferenceViewController; }},
        {databaseItemIdentifier, QStringLiteral("Toolbar_Database"), [this] { return new DatabasePreferenceViewController(m_databaseController); }},
        // The update pane is made once and refreshed before each showing.
        {autoUpdateItemIdentifier, QStringLiteral("Toolbar_AutoUpdate"),
         [this]() -> appkit::ViewController* {
             m_autoUpdatePreferenceViewController->update();
             return m_autoUpdatePreferenceViewController;
         }},
    };
}

appkit::Window* PreferenceWindowController::loadWindow()
{
    auto* window = new appkit::Window;
    window->setWindowTitle(LocalizationAdditions::localizedStringForKey(this, QStringLiteral("Window_Title")));
    auto* content = new QWidget;

    m_toolbar = new QToolBar(content);
    m_toolbar->setObjectName(QStringLiteral("PreferenceToolbar"));
    m_toolbar->setMovable(false);
    m_toolbar->setFloatable(false);
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_toolbar->setIconSize(QSize(32, 32));
    auto* group = new QActionGroup(m_toolbar);
    group->setExclusive(true);

    // What the interface file's awaking does: the update pane is made before the items.
    m_autoUpdatePreferenceViewController = new AutoUpdatePreferenceViewController(this);
    for (const Pane& pane : panes()) {
        addToolbarItem(pane);
        group->addAction(m_items.last());
    }
    m_autoUpdateToolBarItem->setIcon(QIcon(QPixmap::fromImage(m_autoUpdatePreferenceViewController->image())));

    // The content has its first size before its subviews are placed, so that they follow it
    // from there.
    const int toolbarHeight = m_toolbar->sizeHint().height();
    content->resize(initialWidth, toolbarHeight + initialContainerHeight);
    m_toolbar->setGeometry(0, 0, initialWidth, toolbarHeight);
    appkit::setAutoresizingMask(m_toolbar, appkit::Autoresizing::FlexibleWidth);
    m_container = new ContainerView(content, QRect(0, toolbarHeight, initialWidth, initialContainerHeight));
    m_container->setObjectName(QStringLiteral("PreferenceContainer"));
    appkit::setAutoresizesSubviews(content, true);

    window->resize(initialWidth, toolbarHeight + initialContainerHeight);
    // Each pane decides the size, never the user; the size is fixed once it has been set.
    window->setUserResizable(false);
    window->setContentView(content);
    return window;
}

void PreferenceWindowController::addToolbarItem(const Pane& pane)
{
    auto* item = m_toolbar->addAction(LocalizationAdditions::localizedStringForKey(this, pane.labelKey));
    item->setObjectName(pane.identifier);
    item->setCheckable(true);
    item->setIcon(PreferenceToolbarIcons::iconForItem(pane.identifier));
    m_items.append(item);
    m_factories.append(pane.makeController);
    connect(item, &QAction::triggered, this, [this, item] { performItemAction(item); });
    if (pane.identifier == pageConfigurationItemIdentifier)
        m_pageConfigurationToolBarItem = item;
    else if (pane.identifier == autoUpdateItemIdentifier)
        m_autoUpdateToolBarItem = item;
}

void PreferenceWindowController::windowDidLoad()
{
    appkit::Window* preferences = window();
    if (const QScreen* screen = preferences->screen()) {
        QRect frame = preferences->geometry();
        frame.moveCenter(screen->availableGeometry().center());
        appkit::setFrame(preferences, frame);
    }
    m_container->setWidthSizeMode(1);
    m_container->setHeightSizeMode(1);
    // A pane that changes its size while shown takes the window with it.
    connect(appkit::FrameWatcher::of(m_container), &appkit::FrameWatcher::frameChanged, this, [this](QWidget*, const QRect& oldFrame) {
        if (m_showingPane || m_disposed || oldFrame.size() == m_container->size())
            return;
        const QRect frame = window()->geometry();
        resizeWindowTo(QRect(frame.topLeft(), frame.size() + (m_container->size() - oldFrame.size())));
    });
    QAction* item = initialItem();
    item->setChecked(true);
    performItemAction(item);
}

QAction* PreferenceWindowController::initialItem() const
{
    const QString remembered = foundation::UserDefaults::standard().string(selectedItemDefaultsKey);
    if (!remembered.isEmpty()) {
        if (QAction* item = toolbarItem(remembered))
            return item;
    }
    return m_pageConfigurationToolBarItem;
}

QStringList PreferenceWindowController::toolbarSelectableItemIdentifiers() const
{
    QStringList identifiers;
    for (const QPointer<QAction>& item : m_items) {
        if (item)
            identifiers.append(item->objectName());
    }
    return identifiers;
}

QAction* PreferenceWindowController::toolbarItem(const QString& identifier) const
{
    for (const QPointer<QAction>& item : m_items) {
        if (item && item->objectName() == identifier)
            return item;
    }
    return nullptr;
}

QString PreferenceWindowController::selectedItemIdentifier() const
{
    for (const QPointer<QAction>& item : m_items) {
        if (item && item->isChecked())
            return item->objectName();
    }
    return {};
}

appkit::ViewController* PreferenceWindowController::currentPane() const
{
    if (!m_container)
        return nullptr;
    if (m_autoUpdatePreferenceViewController && m_autoUpdatePreferenceViewController->isViewLoaded()
        && m_container->contentView() == m_autoUpdatePreferenceViewController->view())
        return m_autoUpdatePreferenceViewController;
    return m_container->currentViewController();
}

void PreferenceWindowController::selectItem(const QString& identifier)
{
    window();
    if (QAction* item = toolbarItem(identifier); item && !m_disposed)
        item->trigger();
}

void PreferenceWindowController::performItemAction(QAction* item)
{
    if (m_disposed || !item)
        return;
    const qsizetype index = m_items.indexOf(item);
    if (index < 0)
        return;
    item->setChecked(true);
    if (appkit::ViewController* controller = m_factories.at(index)())
        showView(controller, item);
}

void PreferenceWindowController::showView(appkit::ViewController* controller, QAction* item)
{
    appkit::Window* preferences = window();
    const QRect windowFrame = preferences->geometry();
    const QSize margins = windowFrame.size() - m_container->size();

    // The container disposes the pane it replaces; the update pane is the window's own, so the
    // container only hosts its view.
    m_showingPane = true;
    if (controller == m_autoUpdatePreferenceViewController)
        m_container->setContentView(controller->view());
    else
        m_container->setCurrentViewController(controller);
    m_showingPane = false;

    foundation::UserDefaults::standard().setValue(selectedItemDefaultsKey, item->objectName());

    const QSize size = m_container->size() + margins;
    resizeWindowTo(QRect(windowFrame.topLeft(), size));
}

void PreferenceWindowController::resizeWindowTo(const QRect& frame)
{
    appkit::Window* preferences = window();
    if (m_resizeAnimation)
        m_resizeAnimation->stop();
    if (!m_animatesResize || !preferences->isVisible() || preferences->geometry() == frame) {
        appkit::setFrame(preferences, frame);
        return;
    }
    auto* animation = new QVariantAnimation(this);
    animation->setDuration(resizeDurationMilliseconds);
    animation->setStartValue(preferences->geometry());
    animation->setEndValue(frame);
    animation->setEasingCurve(QEasingCurve::InOutQuad);
    connect(animation, &QVariantAnimation::valueChanged, preferences, [preferences](const QVariant& value) { appkit::setFrame(preferences, value.toRect()); });
    m_resizeAnimation = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

bool PreferenceWindowController::isResizing() const
{
    return m_resizeAnimation && m_resizeAnimation->state() == QAbstractAnimation::Running;
}

void PreferenceWindowController::dispose()
{
    if (m_disposed)
        return;
    m_disposed = true;
    if (m_resizeAnimation)
        m_resizeAnimation->stop();
    DisposeCenter& center = DisposeCenter::sharedCenter();
    center.dispose(m_container);
    center.dispose(m_autoUpdatePreferenceViewController);
    appkit::WindowController::dispose();
}
