#include "MailAddressBookHelper.h"

#include "platform/sources/AddressBook.h"

#include <QCoreApplication>

MailAddressBookHelper* MailAddressBookHelper::sharedInstance()
{
    static MailAddressBookHelper* const instance = new MailAddressBookHelper(sources::AddressBook::sharedAddressBook(), QCoreApplication::instance());
    return instance;
}

MailAddressBookHelper::MailAddressBookHelper(sources::AddressBook* book, QObject* parent)
    : AddressBookFollower(book, parent)
{
    updateOwnAddresses();
}

MailAddressBookHelper::~MailAddressBookHelper()
{
    while (!m_registrations.isEmpty())
        removeRegistration(m_registrations.size() - 1);
}

void MailAddressBookHelper::updateOwnAddresses()
{
    QStringList addresses;
    if (book()) {
        if (const std::optional<sources::VCard> me = book()->me())
            addresses = me->emails;
    }
    if (addresses == m_ownAddresses)
        return;
    m_ownAddresses = addresses;
    Q_EMIT ownEmailAddressesChanged();
}

void MailAddressBookHelper::addObserver(const QObject* observer, std::function<void()> changed)
{
    if (++m_observing == 1)
        followBook();
    Registration registration{observer, connect(this, &MailAddressBookHelper::ownEmailAddressesChanged, observer, std::move(changed)), {}};
    registration.destroyed = connect(observer, &QObject::destroyed, this, [this, observer] {
        for (qsizetype i = m_registrations.size() - 1; i >= 0; --i) {
            if (m_registrations.at(i).observer == observer)
                removeRegistration(i);
        }
    });
    m_registrations << registration;
}

void MailAddressBookHelper::removeObserver(const QObject* observer)
{
    for (qsizetype i = m_registrations.size() - 1; i >= 0; --i) {
        if (m_registrations.at(i).observer == observer) {
            removeRegistration(i);
            return;
        }
    }
}

void MailAddressBookHelper::removeRegistration(qsizetype index)
{
    const Registration registration = m_registrations.takeAt(index);
    disconnect(registration.changed);
    disconnect(registration.destroyed);
    if (--m_observing == 0)
        stopFollowingBook();
}
