#include "NoFollowDirectory.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files {

namespace {

template <class T>
std::optional<T> refuse(QString* why, const QString& reason)
{
    if (why)
        *why = reason;
    return std::nullopt;
}

EntryKind kindOfMode(mode_t mode)
{
    if (S_ISREG(mode))
        return EntryKind::RegularFile;
    if (S_ISDIR(mode))
        return EntryKind::Directory;
    if (S_ISLNK(mode))
        return EntryKind::SymbolicLink;
    return EntryKind::Other;
}

QString kindText(mode_t mode)
{
    switch (kindOfMode(mode)) {
    case EntryKind::RegularFile:
        return QStringLiteral("a file");
    case EntryKind::Directory:
        return QStringLiteral("a folder");
    case EntryKind::SymbolicLink:
        return QStringLiteral("a symbolic link");
    case EntryKind::Other:
        break;
    }
    if (S_ISFIFO(mode))
        return QStringLiteral("a named pipe");
    if (S_ISSOCK(mode))
        return QStringLiteral("a socket");
    return QStringLiteral("a device");
}

// Opening with O_NOFOLLOW refuses a link with ELOOP; the entry's kind says what it really is.
QString openFailure(int dirDescriptor, const QByteArray& rawName, int errorNumber, const QString& wanted)
{
    struct stat status;
    if ((errorNumber == ELOOP || errorNumber == ENOTDIR || errorNumber == ENXIO)
        && fstatat(dirDescriptor, rawName.constData(), &status, AT_SYMLINK_NOFOLLOW) == 0)
        return QStringLiteral("'%1' is %2, not %3").arg(QFile::decodeName(rawName), kindText(status.st_mode), wanted);
    return QStringLiteral("'%1' cannot be opened: %2").arg(QFile::decodeName(rawName), systemErrorText(errorNumber));
}

bool isUsableName(const QByteArray& rawName)
{
    return !rawName.isEmpty() && rawName != "." && rawName != ".." && !rawName.contains('/');
}

} // namespace

QString systemErrorText(int errorNumber)
{
    return QString::fromLocal8Bit(std::strerror(errorNumber));
}

NoFollowDirectory::NoFollowDirectory(FileDescriptor descriptor, QString path)
    : m_descriptor(std::move(descriptor))
    , m_path(std::move(path))
{
}

std::optional<NoFollowDirectory> NoFollowDirectory::open(const QString& path, QString* why)
{
    const QByteArray encoded = QFile::encodeName(path);
    FileDescriptor descriptor(::open(encoded.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!descriptor) {
        const int errorNumber = errno;
        struct stat status;
        if ((errorNumber == ELOOP || errorNumber == ENOTDIR) && lstat(encoded.constData(), &status) == 0)
            return refuse<NoFollowDirectory>(why, QStringLiteral("'%1' is %2, not a folder").arg(path, kindText(status.st_mode)));
        return refuse<NoFollowDirectory>(why, QStringLiteral("'%1' cannot be opened: %2").arg(path, systemErrorText(errorNumber)));
    }
    return NoFollowDirectory(std::move(descriptor), path);
}

std::optional<QList<DirectoryEntry>> NoFollowDirectory::entries(qsizetype limit, QString* why) const
{
    // The listing gets a descriptor of its own, so that this one stays usable for openat.
    const int listing = fcntl(m_descriptor.get(), F_DUPFD_CLOEXEC, 0);
    if (listing < 0)
        return refuse<QList<DirectoryEntry>>(why, systemErrorText(errno));
    DIR* directory = fdopendir(listing);
    if (!directory) {
        const int errorNumber = errno;
        ::close(listing);
        return refuse<QList<DirectoryEntry>>(why, systemErrorText(errorNumber));
    }
    rewinddir(directory);
    QList<DirectoryEntry> found;
    std::optional<QString> failure;
    for (;;) {
        errno = 0;
        const dirent* entry = readdir(directory);
        if (!entry) {
            if (errno != 0)
                failure = QStringLiteral("'%1' cannot be listed: %2").arg(m_path, systemErrorText(errno));
            break;
        }
        const QByteArray rawName(entry->d_name);
        if (!isUsableName(rawName))
            continue;
        if (found.size() >= limit) {
            failure = QStringLiteral("'%1' holds more than %2 entries").arg(m_path).arg(limit);
            break;
        }
        EntryKind kind = EntryKind::Other;
        struct stat status;
        if (entry->d_type == DT_REG)
            kind = EntryKind::RegularFile;
        else if (entry->d_type == DT_DIR)
            kind = EntryKind::Directory;
        else if (entry->d_type == DT_LNK)
            kind = EntryKind::SymbolicLink;
        else if (entry->d_type == DT_UNKNOWN && fstatat(m_descriptor.get(), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0)
            kind = kindOfMode(status.st_mode);
        found.append({rawName, QFile::decodeName(rawName), kind});
    }
    closedir(directory);
    if (failure)
        return refuse<QList<DirectoryEntry>>(why, *failure);
    return found;
}

std::optional<NoFollowDirectory> NoFollowDirectory::openSubdirectory(const QByteArray& rawName, QString* why) const
{
    if (!isUsableName(rawName))
        return refuse<NoFollowDirectory>(why, QStringLiteral("'%1' is no name of a folder entry").arg(QFile::decodeName(rawName)));
    FileDescriptor descriptor(openat(m_descriptor.get(), rawName.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!descriptor)
        return refuse<NoFollowDirectory>(why, openFailure(m_descriptor.get(), rawName, errno, QStringLiteral("a folder")));
    return NoFollowDirectory(std::move(descriptor), m_path + QLatin1Char('/') + QFile::decodeName(rawName));
}

std::optional<OpenRegularFile> NoFollowDirectory::openRegularFile(const QByteArray& rawName, qint64 sizeLimit, QString* why) const
{
    if (!isUsableName(rawName))
        return refuse<OpenRegularFile>(why, QStringLiteral("'%1' is no name of a folder entry").arg(QFile::decodeName(rawName)));
    // Non-blocking, so that a pipe does not hold the open until someone writes into it.
    FileDescriptor descriptor(openat(m_descriptor.get(), rawName.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!descriptor)
        return refuse<OpenRegularFile>(why, openFailure(m_descriptor.get(), rawName, errno, QStringLiteral("a file")));
    struct stat status;
    if (fstat(descriptor.get(), &status) != 0)
        return refuse<OpenRegularFile>(why, systemErrorText(errno));
    const QString name = QFile::decodeName(rawName);
    if (!S_ISREG(status.st_mode))
        return refuse<OpenRegularFile>(why, QStringLiteral("'%1' is %2, not a file").arg(name, kindText(status.st_mode)));
    if (status.st_size > sizeLimit)
        return refuse<OpenRegularFile>(why, QStringLiteral("'%1' is larger than %2 bytes").arg(name).arg(sizeLimit));
    // Reads of a regular file never wait anyway; the flag goes for the copy's sake.
    fcntl(descriptor.get(), F_SETFL, fcntl(descriptor.get(), F_GETFL) & ~O_NONBLOCK);
    return OpenRegularFile{std::move(descriptor), qint64(status.st_size)};
}

std::optional<QByteArray> readWhole(const OpenRegularFile& file, QString* why)
{
    QByteArray bytes(file.size, Qt::Uninitialized);
    qint64 done = 0;
    while (done < file.size) {
        const ssize_t count = pread(file.descriptor.get(), bytes.data() + done, size_t(file.size - done), done);
        if (count < 0) {
            if (errno == EINTR)
                continue;
            return refuse<QByteArray>(why, systemErrorText(errno));
        }
        if (count == 0)
            return refuse<QByteArray>(why, QStringLiteral("the file became shorter while it was read"));
        done += count;
    }
    char extra;
    if (pread(file.descriptor.get(), &extra, 1, done) > 0)
        return refuse<QByteArray>(why, QStringLiteral("the file became longer while it was read"));
    return bytes;
}

} // namespace files
