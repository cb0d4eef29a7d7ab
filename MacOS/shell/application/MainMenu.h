#pragma once

#include <QMap>
#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QPointer>

#include <QMenu>

class QAction;

// The program's own menus, shown in the menu bar of the main window beside the window's menus:
// the application menu, the help menu and the developer menu (which launching takes away).
class MainMenu : public QObject {
    Q_OBJECT
public:
    enum class Item { About, Preferences, CheckForUpdate, CloseWindow, Quit, QuickStartGuide, WelcomeScreen, ContactSupport, Newsletter, ShowUsedDays, GenerateTestData };

    // Who carries the items out and says which are enabled.
    class Target {
    public:
        virtual ~Target() = default;
        virtual void performMenuItem(Item item) = 0;
        virtual bool validateMenuItem(Item item) const = 0;
    };

    explicit MainMenu(Target& target, QObject* parent = nullptr);
    ~MainMenu() override;

    // The program's menu, while one exists.
    static MainMenu* current();

    // In menu-bar order; the developer menu only while it is there.
    QList<QMenu*> menus() const;
    QMenu* applicationMenu() const { return m_applicationMenu; }
    QMenu* helpMenu() const { return m_helpMenu; }
    QMenu* developerMenu() const { return m_developerMenu; }
    QAction* action(Item item) const { return m_actions.value(item); }

    void removeDeveloperMenu();
    // Enables each item of the menu as the target says.
    void validate(QMenu* menu);
    void validateAll();

Q_SIGNALS:
    void menusChanged();

private:
    QAction* addItem(QMenu* menu, Item item, const QString& key);
    void addKeyedItem(QMenu* menu, Item item, const QString& key, QKeySequence::StandardKey keys, const QString& fallback);

    Target& m_target;
    QMenu* m_applicationMenu;
    QMenu* m_helpMenu;
    QPointer<QMenu> m_developerMenu;
    QMap<Item, QAction*> m_actions;
};
