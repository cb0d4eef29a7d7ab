#pragma once

#include <QString>

// Turns a name written family name first, with a comma, into given names first.
class PersonNameFormatter {
public:
    PersonNameFormatter() = delete;

    // "Doe, John" gives "John Doe"; further commas become blanks; a name without a comma comes
    // back unchanged.
    static QString formatPersonName(const QString& name);
};
