#pragma once

#include "FileDescriptor.h"

#include <QString>

#include <optional>

namespace files {

// Copies one file into a new one a piece at a time, so that the caller can return to its event
// loop between pieces however large the file is. The new file must not exist yet; one that is
// not finished (a failure, or a copy given up) is removed again.
class PiecewiseFileCopy {
public:
    static constexpr qint64 pieceSize = qint64(8) << 20;

    enum class Step { Continuing, Finished, Failed };

    // From a file open for reading, into a new file with the given permissions.
    static std::optional<PiecewiseFileCopy> start(FileDescriptor source, const QString& destination, int permissions,
                                                  QString* why = nullptr);
    // From the file at a path.
    static std::optional<PiecewiseFileCopy> start(const QString& source, const QString& destination, int permissions,
                                                  QString* why = nullptr);

    PiecewiseFileCopy(PiecewiseFileCopy&&) noexcept;
    PiecewiseFileCopy& operator=(PiecewiseFileCopy&&) noexcept;
    ~PiecewiseFileCopy();

    // Copies the next piece; Finished once the new file is complete and closed.
    Step copyPiece(QString* why = nullptr);

    qint64 copiedBytes() const { return m_copied; }
    const QString& destination() const { return m_destination; }

private:
    PiecewiseFileCopy(FileDescriptor source, FileDescriptor target, QString destination);
    // -1 on failure, otherwise the bytes copied (0 at the end of the source).
    qint64 copySome(qint64 wanted);
    void removeUnfinished();

    FileDescriptor m_source;
    FileDescriptor m_target;
    QString m_destination;
    qint64 m_copied = 0;
    bool m_plainCopy = false;
    bool m_finished = false;
};

} // namespace files
