#pragma once

#include "FileDescriptor.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace files {

// What a folder entry is, seen without following it.
enum class EntryKind { RegularFile, Directory, SymbolicLink, Other };

struct DirectoryEntry {
    // The name as the file system keeps it, and as text.
    QByteArray rawName;
    QString name;
    EntryKind kind = EntryKind::Other;
};

// A regular file open for reading, with the size it had when it was opened.
struct OpenRegularFile {
    FileDescriptor descriptor;
    qint64 size = 0;
};

// A folder made by someone else (an archive to read), opened so that no step follows a link:
// the folder itself, its subfolders and its files are each opened only when they are what they
// claim to be, and a folder replaced meanwhile by a link is refused rather than followed. Every
// refusal says why.
class NoFollowDirectory {
public:
    static std::optional<NoFollowDirectory> open(const QString& path, QString* why = nullptr);

    // The entries in the order the system lists them, without "." and ".."; nothing when the
    // folder cannot be listed or holds more than `limit` entries.
    std::optional<QList<DirectoryEntry>> entries(qsizetype limit, QString* why = nullptr) const;

    // A subfolder that is a real folder, not a link to one.
    std::optional<NoFollowDirectory> openSubdirectory(const QByteArray& rawName, QString* why = nullptr) const;
    // A regular file of at most `sizeLimit` bytes: never a link, a pipe (opening one does not
    // wait for a writer), a device or a folder.
    std::optional<OpenRegularFile> openRegularFile(const QByteArray& rawName, qint64 sizeLimit, QString* why = nullptr) const;

    const QString& path() const { return m_path; }

private:
    NoFollowDirectory(FileDescriptor descriptor, QString path);

    FileDescriptor m_descriptor;
    QString m_path;
};

// The whole of a small open file; nothing, with the reason, when reading fails or the file no
// longer holds the bytes it held when it was opened.
std::optional<QByteArray> readWhole(const OpenRegularFile& file, QString* why = nullptr);

// The text of a system error number.
QString systemErrorText(int errorNumber);

} // namespace files
