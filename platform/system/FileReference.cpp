#include "FileReference.h"

#include <QByteArray>
#include <QFile>

#include <fcntl.h>
#include <unistd.h>

#include <utility>

namespace sys {

namespace {

// The kernel's mark on the path of a descriptor whose file is gone.
const QString deletedMark = QStringLiteral(" (deleted)");

} // namespace

FileReference::~FileReference()
{
    reset();
}

FileReference::FileReference(FileReference&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1))
{
}

FileReference& FileReference::operator=(FileReference&& other) noexcept
{
    if (this != &other) {
        reset();
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

void FileReference::reset()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

std::optional<FileReference> FileReference::make(const QString& path)
{
    const QByteArray encoded = QFile::encodeName(path);
    const int fd = ::open(encoded.constData(), O_PATH | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    return FileReference(fd);
}

std::optional<QString> FileReference::resolvedPath() const
{
    if (m_fd < 0)
        return std::nullopt;
    const QByteArray link = QByteArrayLiteral("/proc/self/fd/") + QByteArray::number(m_fd);
    QByteArray target(4096, Qt::Uninitialized);
    const ssize_t length = ::readlink(link.constData(), target.data(), size_t(target.size()));
    if (length <= 0 || length >= target.size())
        return std::nullopt;
    target.truncate(qsizetype(length));
    const QString path = QFile::decodeName(target);
    // A removed file keeps its old path with the mark; a file of that very name could exist,
    // so the mark alone decides only together with the file's absence.
    if (path.endsWith(deletedMark) && !QFile::exists(path))
        return std::nullopt;
    return path;
}

} // namespace sys
