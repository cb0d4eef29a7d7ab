#pragma once

#include "EditingTableWidget.h"
#include "SimpleConfigurationViews.h"

#include "MacOS/collectors/addressbook/PersonsBlacklistItem.h"
#include "MacOS/shell/bars/ButtonBarItem.h"
#include "MacOS/shell/bars/ButtonBarView.h"

#include <QTableWidget>

// Whether the people of mails and chats join the persons element, and the names never to add.
// The list of names goes back to the settings when the view closes, however it closes.
class PersonsConfigurationViewController : public BoundConfigurationViewController {
    Q_OBJECT
public:
    static inline const QString registerEmailContactsKey = QStringLiteral("RegisterEmailContacts");
    static inline const QString registerChatContactsKey = QStringLiteral("RegisterChatContacts");

    Q_INVOKABLE explicit PersonsConfigurationViewController(QObject* parent = nullptr);
    ~PersonsConfigurationViewController() override { dispose(); }

    bool willClose() override;
    void dispose() override;

    // A new enabled row with an empty name, its name being edited.
    void add();
    // Removes the selected row; beeps when none is.
    void remove();
    QList<PersonsBlacklistItem> blackList() const;

    QCheckBox* registerEmailContactsButton() const { return m_registerEmailContactsButton; }
    QCheckBox* registerChatContactsButton() const { return m_registerChatContactsButton; }
    EditingTableWidget* tableView() const { return m_tableView; }
    ButtonBarItem* removeItem() const { return m_removeItem; }

protected:
    QWidget* loadView() override;
    void viewDidLoad() override;

private:
    void appendRow(const PersonsBlacklistItem& item);
    void writeBack();

    QPointer<QCheckBox> m_registerEmailContactsButton;
    QPointer<QCheckBox> m_registerChatContactsButton;
    QPointer<EditingTableWidget> m_tableView;
    QPointer<ButtonBarView> m_bar;
    QPointer<ButtonBarItem> m_addItem;
    QPointer<ButtonBarItem> m_removeItem;
    bool m_written = false;
};
