#pragma once

#include <QString>

#include <optional>

namespace sources {
class AddressBook;
}

// Questions about the user's own card.
namespace AddressBookHelpers {

// The last name of the own card; nothing without a book, an own card or a last name.
std::optional<QString> myLastName(const sources::AddressBook* book);
std::optional<QString> myLastName();

// The city of the first postal address of the own card that names one.
std::optional<QString> locationFromAddressBook(const sources::AddressBook* book);
std::optional<QString> locationFromAddressBook();

} // namespace AddressBookHelpers
