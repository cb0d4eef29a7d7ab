#pragma once

#include "MacOS/collectors/addressbook/PersonsAddressBookHelper.h"
#include "MacOS/daypage/tokens/TokenElementViewController.h"

#include <QPointer>

class ConfigurationNode;

// The day's persons as tokens. Completions offer the diary's persons and then the names of the
// address book; a person's token menu renames the person across the diary and puts the name on
// the collectors' black list or takes it off. Changes can be undone.
class PersonsElementViewController : public TokenElementViewController {
    Q_OBJECT
public:
    static inline const QString nibName = QStringLiteral("PersonsElementView");

    Q_INVOKABLE explicit PersonsElementViewController(QObject* parent = nullptr);

    bool initWithDescriptor(const ViewDescriptor::Pointer& descriptor) override;

    ConfigurationNode* configuration() const { return m_configuration; }
    // The address book's names; the shared helper unless set.
    void setAddressBookHelper(PersonsAddressBookHelper* helper) { m_addressBook = helper; }

protected:
    std::unique_ptr<SummaryLineValueTransformer> makeSummaryLineTransformer() const override;
    QMenu* makeMenuForItem(store::ManagedObject* item) override;
    void registerUndo(UndoController& undoController, const QStringList& added, const QStringList& removed, const QDateTime& date) override;
    void appendCompletions(QStringList& completions, const QString& substring, int& selectedIndex) const override;

private:
    QPointer<ConfigurationNode> m_configuration;
    QPointer<PersonsAddressBookHelper> m_addressBook;
};
