#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

// Texts shown to the user, from the strings table named after the class that shows them,
// searched up the class chain with the key itself as the last answer.
namespace LocalizationAdditions {

// The text for the key in one table; the key itself when the table lacks it.
QString localizedStringForKey(const QString& key, const QString& table);

// Searches the tables of the class chain (nearest class first); the result is cached per
// receiver class and key for the life of the process. A null key logs and yields a null text.
QString localizedStringForKey(const QStringList& classChain, const QString& key);
QString localizedStringForKey(const QMetaObject* metaObject, const QString& key);
QString localizedStringForKey(const QObject* receiver, const QString& key);

template <class T>
QString localizedStringForKey(const QString& key)
{
    return localizedStringForKey(&T::staticMetaObject, key);
}

// How many times a table was asked since the process started (for tests of the cache).
qint64 tableLookupCount();

} // namespace LocalizationAdditions
