#include "AddressBookHelpers.h"

#include "platform/sources/AddressBook.h"

namespace AddressBookHelpers {

std::optional<QString> myLastName(const sources::AddressBook* book)
{
    if (!book)
        return std::nullopt;
    const std::optional<sources::VCard> me = book->me();
    if (!me || me->lastName.isEmpty())
        return std::nullopt;
    return me->lastName;
}

std::optional<QString> myLastName()
{
    return myLastName(sources::AddressBook::sharedAddressBook());
}

std::optional<QString> locationFromAddressBook(const sources::AddressBook* book)
{
    if (!book)
        return std::nullopt;
    const std::optional<sources::VCard> me = book->me();
    if (!me)
        return std::nullopt;
    for (const QVariantMap& address : me->addresses) {
        const QString city = address.value(QStringLiteral("City")).toString();
        if (!city.isEmpty())
            return city;
    }
    return std::nullopt;
}

std::optional<QString> locationFromAddressBook()
{
    return locationFromAddressBook(sources::AddressBook::sharedAddressBook());
}

std::optional<QString> personNameForEmailAddress(const sources::AddressBook* book, const QString& address)
{
    if (!book || address.isEmpty())
        return std::nullopt;
    const std::optional<sources::VCard> card = book->cardWithEmailAddress(address);
    if (!card || card->personName().isEmpty())
        return std::nullopt;
    return card->personName();
}

std::optional<QString> personNameForEmailAddress(const QString& address)
{
    return personNameForEmailAddress(sources::AddressBook::sharedAddressBook(), address);
}

} // namespace AddressBookHelpers
