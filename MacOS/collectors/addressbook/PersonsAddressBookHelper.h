#pragma once

#include "AddressBookFollower.h"

#include "platform/foundation/Disposable.h"

#include <QStringList>

// The names of all people in the address book ("First Last", or the one of the two a card
// has), in the book's order, kept current from creation until dispose(). Cards with neither
// name (companies) are left out.
class PersonsAddressBookHelper : public AddressBookFollower, public foundation::Disposable {
    Q_OBJECT
    Q_PROPERTY(QStringList allPersonNames READ allPersonNames NOTIFY allPersonNamesChanged)
public:
    static PersonsAddressBookHelper* sharedInstance();

    explicit PersonsAddressBookHelper(sources::AddressBook* book, QObject* parent = nullptr);
    ~PersonsAddressBookHelper() override;

    const QStringList& allPersonNames() const { return m_allNames; }
    void updateAllPersonNames();
    void dispose() override;

Q_SIGNALS:
    void allPersonNamesChanged();

protected:
    void refresh() override { updateAllPersonNames(); }

private:
    QStringList m_allNames;
};
