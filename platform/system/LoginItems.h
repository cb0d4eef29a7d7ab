#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace sys {

// One login item: a desktop entry in the autostart folder.
struct LoginItem {
    QString entryPath;
    // The program the entry starts; empty when its Exec key names none.
    QString programPath;
    QStringList arguments;
};

// The user's login items as XDG autostart entries. The platform's "hide" request has no
// counterpart here: "Hidden=true" would switch an entry off, so it is never written, and
// entries that carry it are not counted as login items.
class LoginItems {
public:
    explicit LoginItems(QString directory);
    // The autostart folder of the standard locations.
    LoginItems();

    const QString& directory() const { return m_directory; }

    // Every enabled entry, in file-name order; nothing when the folder cannot be read.
    std::optional<QList<LoginItem>> items(QString* errorText = nullptr) const;
    // Writes a new entry for the program, named after it.
    bool add(const QString& programPath, const QStringList& arguments = {}, QString* errorText = nullptr) const;
    bool remove(const LoginItem& item, QString* errorText = nullptr) const;

    // The entry text for a program.
    static QByteArray entryText(const QString& programPath, const QStringList& arguments);
    // The item an entry text describes; nothing when it is not an enabled application entry.
    static std::optional<LoginItem> parseEntry(const QByteArray& text, const QString& entryPath);

private:
    QString freeEntryPath(const QString& programPath) const;

    QString m_directory;
};

} // namespace sys
