#include "DatabaseCopy.h"

#include <QDir>
#include <QFile>

#include <array>
#include <optional>

#include <sys/stat.h>

namespace sources {
namespace {

// The files that make up a database: SQLite keeps uncommitted or not yet merged changes in the
// journal or the write-ahead log beside it.
constexpr std::array<const char*, 3> companions{"-wal", "-journal", ""};
// A database that changes while it is copied is copied again, this often at most.
constexpr int maximumAttempts = 5;

struct FileState {
    bool exists = false;
    qint64 modified = 0;
    qint64 size = 0;
    quint64 inode = 0;
    bool operator==(const FileState&) const = default;
};

FileState stateOf(const QString& path)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return {};
    return {true, qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec, qint64(status.st_size), quint64(status.st_ino)};
}

std::array<FileState, companions.size()> statesOf(const QString& databasePath)
{
    std::array<FileState, companions.size()> states;
    for (std::size_t i = 0; i < companions.size(); ++i)
        states[i] = stateOf(databasePath + QLatin1String(companions[i]));
    return states;
}

bool copyFile(const QString& from, const QString& to, QString* why, const std::atomic<bool>* cancelled)
{
    QFile::remove(to);
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly)) {
        *why = source.errorString();
        return false;
    }
    QFile target(to);
    if (!target.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        *why = target.errorString();
        return false;
    }
    while (!source.atEnd()) {
        if (cancelled && *cancelled) {
            *why = QStringLiteral("cancelled");
            return false;
        }
        const QByteArray chunk = source.read(1 << 20);
        if (chunk.isEmpty() && source.error() != QFileDevice::NoError) {
            *why = source.errorString();
            return false;
        }
        if (target.write(chunk) != chunk.size()) {
            *why = target.errorString();
            return false;
        }
    }
    return true;
}

} // namespace

std::unique_ptr<DatabaseCopy> DatabaseCopy::make(const QString& databasePath, const QString& copyName, QString* why, const std::atomic<bool>* cancelled)
{
    QString reason;
    std::unique_ptr<DatabaseCopy> copy(new DatabaseCopy);
    // A new folder of our own (0700) each time, so that nobody can place or read files in it.
    copy->m_folder = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/lorvendale-history-XXXXXX"));
    if (!copy->m_folder->isValid()) {
        if (why)
            *why = QStringLiteral("unable to create temp directory: %1").arg(copy->m_folder->errorString());
        return nullptr;
    }
    copy->m_path = copy->m_folder->filePath(copyName);
    for (int attempt = 0; attempt < maximumAttempts; ++attempt) {
        const auto before = statesOf(databasePath);
        if (!before.back().exists) {
            reason = QStringLiteral("no such file");
            break;
        }
        bool copied = true;
        // The log first: changes it holds that reach the file meanwhile are then in both.
        for (std::size_t i = 0; i < companions.size() && copied; ++i) {
            const QString target = copy->m_path + QLatin1String(companions[i]);
            if (before[i].exists)
                copied = copyFile(databasePath + QLatin1String(companions[i]), target, &reason, cancelled);
            else
                QFile::remove(target);
        }
        if (!copied)
            break;
        if (statesOf(databasePath) == before)
            return copy;
        reason = QStringLiteral("the database kept changing while it was copied");
    }
    if (why)
        *why = reason;
    return nullptr;
}

DatabaseCopy::~DatabaseCopy() = default;

bool DatabaseCopy::remove()
{
    return m_folder->remove();
}

} // namespace sources
