#include "ExclusiveFileLock.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace sys {

namespace {

QString systemErrorText(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

} // namespace

ExclusiveFileLock::ExclusiveFileLock(QString path)
    : m_path(std::move(path))
{
}

ExclusiveFileLock::~ExclusiveFileLock()
{
    unlock();
}

bool ExclusiveFileLock::tryLock(QString* errorText)
{
    if (m_fd >= 0)
        return true;
    const QByteArray encoded = QFile::encodeName(m_path);
    const int fd = ::open(encoded.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        if (errorText)
            *errorText = QStringLiteral("unable to open the lock file '%1': %2").arg(m_path, systemErrorText(errno));
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int code = errno;
        ::close(fd);
        if (errorText) {
            if (code == EWOULDBLOCK) {
                const std::optional<qint64> holder = holderProcessId(m_path);
                *errorText = holder ? QStringLiteral("the lock file '%1' is held by process %2").arg(m_path).arg(*holder)
                                    : QStringLiteral("the lock file '%1' is held by another process").arg(m_path);
            } else {
                *errorText = QStringLiteral("unable to lock the file '%1': %2").arg(m_path, systemErrorText(code));
            }
        }
        return false;
    }
    // Only the holder writes, so the number is never torn by another writer. Without it the
    // lock still holds; a refused caller just cannot name us.
    const QByteArray pid = QByteArray::number(qint64(::getpid())) + '\n';
    const bool numberWritten = ::ftruncate(fd, 0) == 0 && ::pwrite(fd, pid.constData(), size_t(pid.size()), 0) == pid.size();
    Q_UNUSED(numberWritten);
    m_fd = fd;
    return true;
}

void ExclusiveFileLock::unlock()
{
    if (m_fd < 0)
        return;
    // The number goes first, so that nobody is named after we let go.
    const bool numberCleared = ::ftruncate(m_fd, 0) == 0;
    Q_UNUSED(numberCleared);
    ::close(m_fd);
    m_fd = -1;
}

std::optional<qint64> ExclusiveFileLock::holderProcessId(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    bool ok = false;
    const qint64 pid = file.read(32).trimmed().toLongLong(&ok);
    if (!ok || pid <= 0)
        return std::nullopt;
    return pid;
}

} // namespace sys
