#pragma once

#include "Core/logging/LoggingAdditions.h"
#include "platform/foundation/Disposable.h"

#include <QObject>
#include <QStringList>

namespace sources {
class AddressBook;
}

// The names of all people in the address book ("First Last", or the one of the two a card
// has), in the book's order, kept current from creation until dispose(). Cards with neither
// name (companies) are left out.
class PersonsAddressBookHelper : public QObject, public LoggingAdditions, public foundation::Disposable {
    Q_OBJECT
    Q_PROPERTY(QStringList allPersonNames READ allPersonNames NOTIFY allPersonNamesChanged)
public:
    static PersonsAddressBookHelper* sharedInstance();

    explicit PersonsAddressBookHelper(sources::AddressBook* book, QObject* parent = nullptr);
    ~PersonsAddressBookHelper() override;

    const QStringList& allPersonNames() const { return m_allNames; }
    void updateAllPersonNames();
    void bookChanged();
    void dispose() override;

Q_SIGNALS:
    void allPersonNamesChanged();

private:
    sources::AddressBook* m_book;
    QStringList m_allNames;
};
