#include "ArchiveReplacement.h"

#include "ArchivePackage.h"

#include "platform/files/FileDescriptor.h"
#include "platform/files/NoFollowDirectory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <cerrno>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ArchiveReplacement {

namespace {

bool refuse(QString* why, const QString& reason)
{
    if (why)
        *why = reason;
    return false;
}

QByteArray encoded(const QString& path)
{
    return QFile::encodeName(path);
}

} // namespace

Occupant occupantOf(const QString& path, QString* why)
{
    struct stat status;
    if (lstat(encoded(path).constData(), &status) != 0) {
        if (errno == ENOENT)
            return Occupant::Nothing;
        refuse(why, QStringLiteral("'%1' cannot be examined: %2").arg(path, files::systemErrorText(errno)));
        return Occupant::SomethingElse;
    }
    if (!S_ISDIR(status.st_mode) || !path.endsWith(QLatin1Char('.') + ArchivePackage::extension)) {
        refuse(why, QStringLiteral("'%1' is no archive").arg(path));
        return Occupant::SomethingElse;
    }
    QString reason;
    const std::optional<files::NoFollowDirectory> folder = files::NoFollowDirectory::open(path, &reason);
    const auto entries = folder ? folder->entries(ArchivePackage::maximumDayFolderCount, &reason) : std::nullopt;
    if (!entries) {
        refuse(why, reason);
        return Occupant::SomethingElse;
    }
    for (const files::DirectoryEntry& entry : *entries) {
        if (entry.name.startsWith(QLatin1Char('.')))
            continue;
        if (entry.kind != files::EntryKind::Directory || !ArchivePackage::dayOfFolderName(entry.name)) {
            refuse(why, QStringLiteral("'%1' holds '%2', which no archive holds").arg(path, entry.name));
            return Occupant::SomethingElse;
        }
    }
    return Occupant::Archive;
}

QString makeFolderBeside(const QString& path, QString* why)
{
    const QFileInfo target(path);
    const QString parent = target.absolutePath();
    const QString name = QStringLiteral(".%1.%2.partial").arg(target.fileName(), QUuid::createUuid().toString(QUuid::Id128).left(12));
    const QString folder = QDir(parent).filePath(name);
    if (::mkdir(encoded(folder).constData(), 0777) != 0) {
        refuse(why, QStringLiteral("'%1' cannot be created: %2").arg(folder, files::systemErrorText(errno)));
        return QString();
    }
    return folder;
}

bool syncFileSystem(const QString& folder, QString* why)
{
    files::FileDescriptor descriptor(::open(encoded(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!descriptor || syncfs(descriptor.get()) != 0)
        return refuse(why, QStringLiteral("'%1' cannot be written to its disk: %2").arg(folder, files::systemErrorText(errno)));
    return true;
}

bool putInPlace(const QString& finishedFolder, const QString& path, Occupant occupant, QString* oldArchive, QString* why)
{
    const QByteArray from = encoded(finishedFolder);
    const QByteArray to = encoded(path);
    if (occupant == Occupant::Nothing) {
        // Something made at the path meanwhile is not overwritten.
        if (renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
            return true;
        if (errno != EINVAL && errno != ENOSYS)
            return refuse(why, QStringLiteral("'%1' cannot be created: %2").arg(path, files::systemErrorText(errno)));
        if (::access(to.constData(), F_OK) == 0 || errno != ENOENT)
            return refuse(why, QStringLiteral("'%1' exists by now").arg(path));
        if (::rename(from.constData(), to.constData()) != 0)
            return refuse(why, QStringLiteral("'%1' cannot be created: %2").arg(path, files::systemErrorText(errno)));
        return true;
    }
    if (occupant != Occupant::Archive)
        return refuse(why, QStringLiteral("'%1' is no archive").arg(path));
    if (renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_EXCHANGE) == 0) {
        *oldArchive = finishedFolder;
        return true;
    }
    if (errno != EINVAL && errno != ENOSYS)
        return refuse(why, QStringLiteral("'%1' cannot be replaced: %2").arg(path, files::systemErrorText(errno)));
    // Without an exchange the old archive steps aside first, and comes back when the new one
    // cannot take its place.
    const QByteArray aside = from + ".old";
    if (::rename(to.constData(), aside.constData()) != 0)
        return refuse(why, QStringLiteral("'%1' cannot be replaced: %2").arg(path, files::systemErrorText(errno)));
    if (::rename(from.constData(), to.constData()) != 0) {
        const int errorNumber = errno;
        ::rename(aside.constData(), to.constData());
        return refuse(why, QStringLiteral("'%1' cannot be replaced: %2").arg(path, files::systemErrorText(errorNumber)));
    }
    *oldArchive = QFile::decodeName(aside);
    return true;
}

} // namespace ArchiveReplacement
