#include "PiecewiseFileCopy.h"

#include "NoFollowDirectory.h"

#include <QFile>

#include <algorithm>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace files {

namespace {

bool refuse(QString* why, const QString& reason)
{
    if (why)
        *why = reason;
    return false;
}

} // namespace

PiecewiseFileCopy::PiecewiseFileCopy(FileDescriptor source, FileDescriptor target, QString destination)
    : m_source(std::move(source))
    , m_target(std::move(target))
    , m_destination(std::move(destination))
{
}

PiecewiseFileCopy::PiecewiseFileCopy(PiecewiseFileCopy&& other) noexcept
    : m_source(std::move(other.m_source))
    , m_target(std::move(other.m_target))
    , m_destination(std::move(other.m_destination))
    , m_copied(other.m_copied)
    , m_plainCopy(other.m_plainCopy)
    , m_finished(std::exchange(other.m_finished, true))
{
}

PiecewiseFileCopy& PiecewiseFileCopy::operator=(PiecewiseFileCopy&& other) noexcept
{
    if (this != &other) {
        removeUnfinished();
        m_source = std::move(other.m_source);
        m_target = std::move(other.m_target);
        m_destination = std::move(other.m_destination);
        m_copied = other.m_copied;
        m_plainCopy = other.m_plainCopy;
        m_finished = std::exchange(other.m_finished, true);
    }
    return *this;
}

PiecewiseFileCopy::~PiecewiseFileCopy()
{
    removeUnfinished();
}

void PiecewiseFileCopy::removeUnfinished()
{
    if (m_finished)
        return;
    m_finished = true;
    m_target.close();
    ::unlink(QFile::encodeName(m_destination).constData());
}

std::optional<PiecewiseFileCopy> PiecewiseFileCopy::start(FileDescriptor source, const QString& destination, int permissions,
                                                          QString* why)
{
    FileDescriptor target(::open(QFile::encodeName(destination).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                 mode_t(permissions)));
    if (!target) {
        refuse(why, QStringLiteral("'%1' cannot be created: %2").arg(destination, systemErrorText(errno)));
        return std::nullopt;
    }
    return PiecewiseFileCopy(std::move(source), std::move(target), destination);
}

std::optional<PiecewiseFileCopy> PiecewiseFileCopy::start(const QString& source, const QString& destination, int permissions,
                                                          QString* why)
{
    FileDescriptor descriptor(::open(QFile::encodeName(source).constData(), O_RDONLY | O_CLOEXEC));
    if (!descriptor) {
        refuse(why, QStringLiteral("'%1' cannot be opened: %2").arg(source, systemErrorText(errno)));
        return std::nullopt;
    }
    return start(std::move(descriptor), destination, permissions, why);
}

qint64 PiecewiseFileCopy::copySome(qint64 wanted)
{
    if (!m_plainCopy) {
        const ssize_t count = copy_file_range(m_source.get(), nullptr, m_target.get(), nullptr, size_t(wanted), 0);
        if (count >= 0)
            return count;
        // Kernels and file systems that cannot copy in place get the bytes through memory.
        if (errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP && errno != EBADF)
            return -1;
        m_plainCopy = true;
    }
    char buffer[1 << 16];
    const ssize_t read = ::read(m_source.get(), buffer, size_t(std::min<qint64>(wanted, qint64(sizeof buffer))));
    if (read <= 0)
        return read;
    for (ssize_t written = 0; written < read;) {
        const ssize_t count = ::write(m_target.get(), buffer + written, size_t(read - written));
        if (count < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        written += count;
    }
    return read;
}

PiecewiseFileCopy::Step PiecewiseFileCopy::copyPiece(QString* why)
{
    if (m_finished)
        return Step::Finished;
    qint64 copiedNow = 0;
    while (copiedNow < pieceSize) {
        const qint64 count = copySome(pieceSize - copiedNow);
        if (count < 0) {
            if (errno == EINTR)
                continue;
            refuse(why, QStringLiteral("'%1' cannot be written: %2").arg(m_destination, systemErrorText(errno)));
            removeUnfinished();
            return Step::Failed;
        }
        if (count == 0) {
            // Writes a file system delays fail no later than here.
            if (!m_target.close()) {
                refuse(why, QStringLiteral("'%1' cannot be written: %2").arg(m_destination, systemErrorText(errno)));
                removeUnfinished();
                return Step::Failed;
            }
            m_source.close();
            m_finished = true;
            return Step::Finished;
        }
        copiedNow += count;
        m_copied += count;
    }
    return Step::Continuing;
}

} // namespace files
