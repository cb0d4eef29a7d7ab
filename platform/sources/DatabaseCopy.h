#pragma once

#include <QString>
#include <QTemporaryDir>

#include <atomic>
#include <memory>

namespace sources {

// A private copy of a database that another program keeps using: the file with its rollback
// journal or write-ahead log, so that the copy holds what the program committed, also while it
// runs and holds its locks. The copy lies in a folder of its own that only our user can enter,
// made afresh for it, and goes with the object. The original is only read.
class DatabaseCopy {
public:
    // Nothing, with the reason, when the database cannot be copied whole (missing, unreadable,
    // or changing all the time it is copied), or when the flag is set while it is copied.
    static std::unique_ptr<DatabaseCopy> make(const QString& databasePath, const QString& copyName, QString* why = nullptr,
        const std::atomic<bool>* cancelled = nullptr);
    ~DatabaseCopy();

    DatabaseCopy(const DatabaseCopy&) = delete;
    DatabaseCopy& operator=(const DatabaseCopy&) = delete;

    // The copy of the database file.
    const QString& path() const { return m_path; }
    // Removes the copy now; false when it cannot be removed.
    bool remove();

private:
    DatabaseCopy() = default;

    std::unique_ptr<QTemporaryDir> m_folder;
    QString m_path;
};

} // namespace sources
