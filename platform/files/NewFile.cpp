#include "NewFile.h"

#include "FileDescriptor.h"
#include "NoFollowDirectory.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace files {

bool writeNewFile(const QString& path, QByteArrayView bytes, int permissions, QString* why)
{
    const QByteArray encoded = QFile::encodeName(path);
    const auto fail = [&](int errorNumber, bool created) {
        if (why)
            *why = systemErrorText(errorNumber);
        if (created)
            ::unlink(encoded.constData());
        return false;
    };
    FileDescriptor file(::open(encoded.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode_t(permissions)));
    if (!file)
        return fail(errno, false);
    for (qsizetype written = 0; written < bytes.size();) {
        const ssize_t count = ::write(file.get(), bytes.data() + written, size_t(bytes.size() - written));
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0) {
            const int errorNumber = errno;
            file.close();
            return fail(errorNumber, true);
        }
        written += count;
    }
    if (!file.close())
        return fail(errno, true);
    return true;
}

} // namespace files
