#pragma once

#include "Core/logging/LoggingAdditions.h"

#include <QObject>

namespace sources {
class AddressBook;
}

// What the helpers read from the address book and keep current: while it follows the book, each
// change notice of the book reads the helper's list again (refresh).
class AddressBookFollower : public QObject, public LoggingAdditions {
    Q_OBJECT
public:
    sources::AddressBook* book() const { return m_book; }

    // Logs the notice and reads again.
    void bookChanged();

protected:
    AddressBookFollower(sources::AddressBook* book, QObject* parent);
    ~AddressBookFollower() override;

    virtual void refresh() = 0;

    void followBook();
    void stopFollowingBook();
    // Lets go of the book for good.
    void forgetBook();

private:
    sources::AddressBook* m_book;
    bool m_following = false;
};
