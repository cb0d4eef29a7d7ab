#include "MainMenu.h"

#include "Core/logging/LocalizationAdditions.h"

#include <QAction>
#include <QMenu>

namespace {

MainMenu*& currentMenu()
{
    static MainMenu* menu = nullptr;
    return menu;
}

} // namespace

MainMenu::MainMenu(Target& target, QObject* parent)
    : QObject(parent)
    , m_target(target)
    , m_applicationMenu(new QMenu)
    , m_helpMenu(new QMenu)
    , m_developerMenu(new QMenu)
{
    auto text = [this](const char* key) { return LocalizationAdditions::localizedStringForKey(this, QString::fromLatin1(key)); };
    m_applicationMenu->setTitle(text("ApplicationMenu"));
    addItem(m_applicationMenu, Item::About, QStringLiteral("About"));
    m_applicationMenu->addSeparator();
    addKeyedItem(m_applicationMenu, Item::Preferences, QStringLiteral("Preferences"), QKeySequence::Preferences, QStringLiteral("Ctrl+,"));
    addItem(m_applicationMenu, Item::CheckForUpdate, QStringLiteral("CheckForUpdate"));
    m_applicationMenu->addSeparator();
    addKeyedItem(m_applicationMenu, Item::CloseWindow, QStringLiteral("CloseWindow"), QKeySequence::Close, QStringLiteral("Ctrl+W"));
    addKeyedItem(m_applicationMenu, Item::Quit, QStringLiteral("Quit"), QKeySequence::Quit, QStringLiteral("Ctrl+Q"));

    m_helpMenu->setTitle(text("HelpMenu"));
    addItem(m_helpMenu, Item::QuickStartGuide, QStringLiteral("QuickStartGuide"));
    addItem(m_helpMenu, Item::WelcomeScreen, QStringLiteral("WelcomeScreen"));
    addItem(m_helpMenu, Item::ContactSupport, QStringLiteral("ContactSupport"));
    addItem(m_helpMenu, Item::Newsletter, QStringLiteral("Newsletter"));

    m_developerMenu->setTitle(text("DeveloperMenu"));
    addItem(m_developerMenu, Item::ShowUsedDays, QStringLiteral("ShowUsedDays"));
    addItem(m_developerMenu, Item::GenerateTestData, QStringLiteral("GenerateTestData"));

    for (QMenu* menu : {m_applicationMenu, m_helpMenu, m_developerMenu.data()}) {
        connect(menu, &QMenu::aboutToShow, this, [this, menu] { validate(menu); });
        // A disabled item would not hear its key at all; the key checks the item itself.
        connect(menu, &QMenu::aboutToHide, this, [menu] {
            for (QAction* action : menu->actions())
                action->setEnabled(true);
        });
    }
    currentMenu() = this;
}

MainMenu::~MainMenu()
{
    if (currentMenu() == this)
        currentMenu() = nullptr;
    delete m_applicationMenu;
    delete m_helpMenu;
    delete m_developerMenu.data();
}

MainMenu* MainMenu::current()
{
    return currentMenu();
}

void MainMenu::addKeyedItem(QMenu* menu, Item item, const QString& key, QKeySequence::StandardKey keys, const QString& fallback)
{
    QAction* action = addItem(menu, item, key);
    // Some platforms (the offscreen one among them) bind no key to these; the usual one stands in.
    const QList<QKeySequence> bindings = QKeySequence::keyBindings(keys);
    action->setShortcuts(bindings.isEmpty() ? QList<QKeySequence>{QKeySequence(fallback)} : bindings);
    // The menu bar is the main window's, but these keys work in every window of the program.
    action->setShortcutContext(Qt::ApplicationShortcut);
}

QAction* MainMenu::addItem(QMenu* menu, Item item, const QString& key)
{
    QAction* action = menu->addAction(LocalizationAdditions::localizedStringForKey(this, key));
    action->setObjectName(key);
    // A key equivalent reaches a disabled item's action too: it is validated first, as a menu is.
    connect(action, &QAction::triggered, this, [this, item] {
        if (m_target.validateMenuItem(item))
            m_target.performMenuItem(item);
    });
    m_actions.insert(item, action);
    return action;
}

QList<QMenu*> MainMenu::menus() const
{
    QList<QMenu*> list{m_applicationMenu, m_helpMenu};
    if (m_developerMenu)
        list.append(m_developerMenu);
    return list;
}

void MainMenu::removeDeveloperMenu()
{
    if (!m_developerMenu)
        return;
    for (QAction* action : m_developerMenu->actions())
        m_actions.remove(m_actions.key(action));
    delete m_developerMenu.data();
    Q_EMIT menusChanged();
}

void MainMenu::validateAll()
{
    for (QMenu* menu : menus())
        validate(menu);
}

void MainMenu::validate(QMenu* menu)
{
    for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it) {
        if (menu->actions().contains(it.value()))
            it.value()->setEnabled(m_target.validateMenuItem(it.key()));
    }
}
