#pragma once

#include <QHash>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <optional>

namespace foundation {

// The program's built-in resources: strings tables among them. A strings table is a JSON
// object of key to text in ":/strings/<table>.json".
class Bundle {
public:
    static Bundle& main();

    // The text for the key in the table; nothing when the table or the key is missing.
    std::optional<QString> localizedString(const QString& key, const QString& table) const;

    // Folders searched before the built-in tables (for tables shipped beside the program).
    void addStringsDirectory(const QString& directory);

private:
    using Table = QHash<QString, QString>;
    const Table& table(const QString& name) const;

    mutable QMutex m_mutex;
    mutable QHash<QString, Table> m_tables;
    QStringList m_directories;
};

} // namespace foundation
