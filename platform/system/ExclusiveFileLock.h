#pragma once

#include <QString>

#include <optional>

namespace sys {

// An exclusive lock on a file that one process at a time can hold: the kernel's advisory
// whole-file lock (flock), which ends with the process however it ends, a crash or a kill
// included. The holder writes its process number into the file, so that a refused caller can
// name it. The file itself stays; only the lock comes and goes.
class ExclusiveFileLock {
public:
    explicit ExclusiveFileLock(QString path);
    ~ExclusiveFileLock();

    ExclusiveFileLock(const ExclusiveFileLock&) = delete;
    ExclusiveFileLock& operator=(const ExclusiveFileLock&) = delete;

    const QString& path() const { return m_path; }

    // Takes the lock without waiting; false when another holder has it or the file cannot be
    // made (the reason goes to errorText). Locking again while held answers true.
    bool tryLock(QString* errorText = nullptr);
    void unlock();
    bool isLocked() const { return m_fd >= 0; }

    // The process number the current holder wrote, when the file names one.
    static std::optional<qint64> holderProcessId(const QString& path);

private:
    QString m_path;
    int m_fd = -1;
};

} // namespace sys
