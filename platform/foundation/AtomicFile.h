#pragma once

#include <QByteArrayView>
#include <QString>

namespace foundation {

// Replaces a file as one step: the bytes go to a new file beside it, which takes the file's name
// only once every byte was written. A short write is a failure, and the error text is the
// system's own ("No space left on device"), where QSaveFile can report a partly written file as
// saved, or say "Unknown error". A replaced file keeps its permissions. Discarded unless
// committed.
class AtomicFile {
public:
    explicit AtomicFile(QString path);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    bool open();
    bool write(QByteArrayView bytes);
    bool commit();
    // Why the last step failed.
    const QString& errorText() const { return m_errorText; }

    // The whole of it in one call; false with the reason.
    static bool replace(const QString& path, QByteArrayView bytes, QString* errorText = nullptr);

private:
    bool fail(int code);
    void discard();

    QString m_path;
    QString m_temporaryPath;
    int m_descriptor = -1;
    QString m_errorText;
};

} // namespace foundation
