#include "PersonsAddressBookHelper.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/sources/AddressBook.h"

#include <QCoreApplication>

PersonsAddressBookHelper* PersonsAddressBookHelper::sharedInstance()
{
    static PersonsAddressBookHelper* const instance =
        new PersonsAddressBookHelper(sources::AddressBook::sharedAddressBook(), QCoreApplication::instance());
    return instance;
}

PersonsAddressBookHelper::PersonsAddressBookHelper(sources::AddressBook* book, QObject* parent)
    : QObject(parent)
    , m_book(book)
{
    if (!m_book)
        return;
    foundation::NotificationCenter::defaultCenter().addObserver(
        this, sources::AddressBook::databaseChangedExternallyNotification, m_book, [this](const foundation::Notification&) { bookChanged(); });
    updateAllPersonNames();
}

PersonsAddressBookHelper::~PersonsAddressBookHelper()
{
    dispose();
}

void PersonsAddressBookHelper::updateAllPersonNames()
{
    QStringList names;
    if (m_book) {
        for (const sources::VCard& person : m_book->people()) {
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

void PersonsAddressBookHelper::bookChanged()
{
    info(QStringLiteral("book changed"));
    updateAllPersonNames();
}

void PersonsAddressBookHelper::dispose()
{
    if (!m_book)
        return;
    foundation::NotificationCenter::defaultCenter().removeObserver(this, sources::AddressBook::databaseChangedExternallyNotification, m_book);
    m_book = nullptr;
}
