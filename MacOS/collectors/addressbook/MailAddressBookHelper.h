#pragma once

#include "AddressBookFollower.h"

#include <QList>
#include <QStringList>

#include <functional>

// The user's own e-mail addresses, from the user's own card of the address book, in card
// order. The book is followed only while someone observes the addresses: the first observer
// starts following its change notices, the last one to go ends it.
class MailAddressBookHelper : public AddressBookFollower {
    Q_OBJECT
    Q_PROPERTY(QStringList ownEmailAddresses READ ownEmailAddresses NOTIFY ownEmailAddressesChanged)
public:
    // The one instance of the process, on the shared address book; made on first use on the
    // main thread.
    static MailAddressBookHelper* sharedInstance();

    explicit MailAddressBookHelper(sources::AddressBook* book, QObject* parent = nullptr);
    ~MailAddressBookHelper() override;

    const QStringList& ownEmailAddresses() const { return m_ownAddresses; }
    // Reads the own card again; announces a change only when the list differs.
    void updateOwnAddresses();

    // Observes the addresses: the callback runs after each change. An observer that is
    // destroyed is removed with all its registrations.
    void addObserver(const QObject* observer, std::function<void()> changed);
    // Removes one registration of the observer.
    void removeObserver(const QObject* observer);
    int observerCount() const { return m_observing; }

Q_SIGNALS:
    void ownEmailAddressesChanged();

protected:
    void refresh() override { updateOwnAddresses(); }

private:
    struct Registration {
        const QObject* observer;
        QMetaObject::Connection changed;
        QMetaObject::Connection destroyed;
    };

    void removeRegistration(qsizetype index);

    int m_observing = 0;
    QStringList m_ownAddresses;
    QList<Registration> m_registrations;
};
