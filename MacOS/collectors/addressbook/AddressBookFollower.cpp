#include "AddressBookFollower.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/sources/AddressBook.h"

AddressBookFollower::AddressBookFollower(sources::AddressBook* book, QObject* parent)
    : QObject(parent)
    , m_book(book)
{
}

AddressBookFollower::~AddressBookFollower()
{
    stopFollowingBook();
}

void AddressBookFollower::bookChanged()
{
    info(QStringLiteral("book changed"));
    refresh();
}

void AddressBookFollower::followBook()
{
    if (m_following || !m_book)
        return;
    m_following = true;
    foundation::NotificationCenter::defaultCenter().addObserver(
        this, sources::AddressBook::databaseChangedExternallyNotification, m_book, [this](const foundation::Notification&) { bookChanged(); });
}

void AddressBookFollower::stopFollowingBook()
{
    if (!m_following)
        return;
    m_following = false;
    foundation::NotificationCenter::defaultCenter().removeObserver(this, sources::AddressBook::databaseChangedExternallyNotification, m_book);
}

void AddressBookFollower::forgetBook()
{
    stopFollowingBook();
    m_book = nullptr;
}
