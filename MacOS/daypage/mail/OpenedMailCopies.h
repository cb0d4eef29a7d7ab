#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QString>

#include <chrono>
#include <optional>

// The copies of stored mails that the mail program is given, in a folder only the user can
// read. Nobody tells when the mail program has read one, so a copy goes a while after it was
// handed over, at once when it could not be; what a run leaves behind goes at the next start.
// Main thread.
class OpenedMailCopies : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds defaultKeepInterval = std::chrono::minutes(10);

    // The copies of this program, in its cache folder.
    static OpenedMailCopies& shared();
    static QString defaultFolder();

    explicit OpenedMailCopies(QString folder, QObject* parent = nullptr);

    const QString& folder() const { return m_folder; }
    void setKeepInterval(std::chrono::milliseconds interval) { m_keepInterval = interval; }

    // Writes a copy of the message under a new name; its path, or nothing with the reason.
    std::optional<QString> writeCopy(const QByteArray& message, QString* errorText = nullptr);
    // The copy was handed to the mail program, or could not be.
    void handedOver(const QString& path, bool handed);

    // Removes, on a worker thread, the copies written before the moment: call it at start, with
    // the moment the program started, so that no copy of this run is touched.
    static void removeCopiesWrittenBefore(const QString& folder, const QDateTime& moment);

private:
    bool prepareFolder(QString* errorText) const;

    QString m_folder;
    std::chrono::milliseconds m_keepInterval = defaultKeepInterval;
};
