#pragma once

#include <QString>

#include <optional>

namespace sources {
class AddressBook;
}

// Questions to the address book, most of them about the user's own card.
namespace AddressBookHelpers {

// The last name of the own card; nothing without a book, an own card or a last name.
std::optional<QString> myLastName(const sources::AddressBook* book);
std::optional<QString> myLastName();

// The city of the first postal address of the own card that names one.
std::optional<QString> locationFromAddressBook(const sources::AddressBook* book);
std::optional<QString> locationFromAddressBook();

// The name of the person whose card lists the e-mail address; nothing for an address no
// person's card has.
std::optional<QString> personNameForEmailAddress(const sources::AddressBook* book, const QString& address);
std::optional<QString> personNameForEmailAddress(const QString& address);

} // namespace AddressBookHelpers
