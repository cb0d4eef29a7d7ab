#include "PersonsAddressBookHelper.h"

#include "platform/sources/AddressBook.h"

#include <QCoreApplication>

PersonsAddressBookHelper* PersonsAddressBookHelper::sharedInstance()
{
    static PersonsAddressBookHelper* const instance =
        new PersonsAddressBookHelper(sources::AddressBook::sharedAddressBook(), QCoreApplication::instance());
    return instance;
}

PersonsAddressBookHelper::PersonsAddressBookHelper(sources::AddressBook* book, QObject* parent)
    : AddressBookFollower(book, parent)
{
    if (!book)
        return;
    followBook();
    updateAllPersonNames();
}

PersonsAddressBookHelper::~PersonsAddressBookHelper() = default;

void PersonsAddressBookHelper::updateAllPersonNames()
{
    QStringList names;
    if (book()) {
        for (const sources::VCard& person : book()->people()) {
            if (!person.firstName.isEmpty() && !person.lastName.isEmpty())
                names << QStringLiteral("%1 %2").arg(person.firstName, person.lastName);
            else if (!person.firstName.isEmpty() || !person.lastName.isEmpty())
                names << person.firstName + person.lastName;
        }
    }
    if (names == m_allNames)
        return;
    m_allNames = names;
    Q_EMIT allPersonNamesChanged();
}

void PersonsAddressBookHelper::dispose()
{
    forgetBook();
}
