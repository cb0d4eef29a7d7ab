#include "AtomicFile.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace foundation {

AtomicFile::AtomicFile(QString path)
    : m_path(std::move(path))
{
}

AtomicFile::~AtomicFile()
{
    discard();
}

bool AtomicFile::fail(int code)
{
    m_errorText = QString::fromLocal8Bit(std::strerror(code));
    discard();
    return false;
}

void AtomicFile::discard()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
    m_descriptor = -1;
    if (!m_temporaryPath.isEmpty())
        ::unlink(QFile::encodeName(m_temporaryPath).constData());
    m_temporaryPath.clear();
}

bool AtomicFile::open()
{
    discard();
    m_errorText.clear();
    const QByteArray target = QFile::encodeName(m_path);
    struct stat existing {};
    const bool replacing = ::stat(target.constData(), &existing) == 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString candidate = m_path + QStringLiteral(".%1.new").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        const int descriptor = ::open(QFile::encodeName(candidate).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor < 0) {
            if (errno == EEXIST)
                continue;
            return fail(errno);
        }
        m_descriptor = descriptor;
        m_temporaryPath = candidate;
        if (replacing && ::fchmod(m_descriptor, existing.st_mode & 07777) != 0)
            return fail(errno);
        return true;
    }
    return fail(EEXIST);
}

bool AtomicFile::write(QByteArrayView bytes)
{
    if (m_descriptor < 0)
        return fail(EBADF);
    const char* next = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(m_descriptor, next, size_t(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return fail(errno);
        }
        // A short write is followed by one that says why no more fits.
        next += written;
        left -= written;
    }
    return true;
}

bool AtomicFile::commit()
{
    if (m_descriptor < 0)
        return fail(EBADF);
    // Some file systems report a lack of space only when the file is closed.
    const int descriptor = m_descriptor;
    m_descriptor = -1;
    if (::close(descriptor) != 0)
        return fail(errno);
    if (::rename(QFile::encodeName(m_temporaryPath).constData(), QFile::encodeName(m_path).constData()) != 0)
        return fail(errno);
    m_temporaryPath.clear();
    return true;
}

bool AtomicFile::replace(const QString& path, QByteArrayView bytes, QString* errorText)
{
    AtomicFile file(path);
    if (file.open() && file.write(bytes) && file.commit())
        return true;
    if (errorText)
        *errorText = file.errorText();
    return false;
}

} // namespace foundation
