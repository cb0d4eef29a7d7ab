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
            if (const QString name = person.personName(); !name.isEmpty())
                names << name;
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
