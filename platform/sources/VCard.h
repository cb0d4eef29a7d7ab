#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace sources {

// One person or organisation of an address book, as a vCard (versions 3 and 4) describes it.
struct VCard {
    QString uid;
    QString formattedName;
    // From the structured name: family name and given name; empty when not given.
    QString lastName;
    QString firstName;
    QString organization;
    // E-mail addresses, in the order of the card.
    QStringList emails;
    // Postal addresses in the order of the card, each with the keys "Street", "City", "State",
    // "ZIP" and "Country" where the card has them.
    QList<QVariantMap> addresses;

    // The person's name as the diary writes it: "First Last", or the one of the two the card
    // has; empty for a card without either (an organisation).
    QString personName() const;
};

// Reads the cards of a vCard text: lines are unfolded, parameters skipped, escapes undone.
// Text outside BEGIN:VCARD ... END:VCARD and unknown properties are ignored; a card that is not
// closed is dropped, so a broken file yields the cards before the break.
namespace VCardReader {

// A file larger than this is no address book of a person but something else put in its place;
// it is not read (thousands of cards take a few megabytes).
inline constexpr qint64 maximumFileSize = 16 * 1024 * 1024;

QList<VCard> read(const QString& text);
QList<VCard> readFile(const QString& path, QString* errorText = nullptr);

} // namespace VCardReader

} // namespace sources
