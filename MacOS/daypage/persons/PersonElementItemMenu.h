#pragma once

#include "MacOS/collectors/addressbook/PersonsBlacklistItem.h"

#include <QMenu>
#include <QPointer>

class ConfigurationNode;
class PersonsElementItem;

// The menu of a person token: renames the person across the diary, and puts the person's name
// on the persons black list of the mail and chat collectors or takes it off again. The list
// changes only; the token and the person stay.
class PersonElementItemMenu : public QMenu {
    Q_OBJECT
public:
    PersonElementItemMenu(PersonsElementItem* item, QWidget* window, ConfigurationNode* configuration);

    void rename();
    void ignore();
    void unignore();

    // The list rules. A name is on the list when an enabled entry holds it exactly.
    static bool isOnBlacklist(const QList<PersonsBlacklistItem>& list, const QString& name);
    // Every entry of the name enabled, or a new enabled entry at the end when there is none.
    static QList<PersonsBlacklistItem> blacklistIgnoring(QList<PersonsBlacklistItem> list, const QString& name);
    // The first entry of the name removed, enabled or not.
    static QList<PersonsBlacklistItem> blacklistUnignoring(QList<PersonsBlacklistItem> list, const QString& name);
    // Blanks and tabs at both ends removed.
    static QString trimmedName(const QString& name);

private:
    // The person's trimmed name; none when the person has no name or only blanks.
    std::optional<QString> listName() const;

    PersonsElementItem* m_item;
    QPointer<QWidget> m_window;
    QPointer<ConfigurationNode> m_configuration;
};
