#pragma once

#include "Core/logging/LoggingAdditions.h"
#include "platform/foundation/Disposable.h"
#include "platform/system/DirectoryWatch.h"

#include <QDateTime>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <memory>

// The modification time of one file, kept current by a watch of its folder: invalid while the
// file is missing. A folder that does not exist yet is looked for again at an interval, and
// watched once it is there. Main thread only.
class FileModificationWatch : public QObject, public LoggingAdditions, public foundation::Disposable, private sys::DirectoryWatchDelegate {
    Q_OBJECT
    Q_PROPERTY(QDateTime modificationDate READ modificationDate NOTIFY modificationDateChanged)
public:
    static constexpr std::chrono::milliseconds defaultFolderInterval{60000};

    explicit FileModificationWatch(QString path, QObject* parent = nullptr);
    ~FileModificationWatch() override;

    const QString& path() const { return m_path; }
    // A real moment; invalid when the file is missing.
    QDateTime modificationDate() const { return m_cachedDate; }
    bool isStarted() const { return m_started; }

    void setLatency(std::chrono::milliseconds latency);
    void setFolderInterval(std::chrono::milliseconds interval) { m_folderTimer.setInterval(interval); }

    void start();
    void stop();
    void dispose() override;

    void updateModificationDate();

Q_SIGNALS:
    void modificationDateChanged(const QDateTime& date);

private:
    void directoryWatch(sys::DirectoryWatch& watch, const QString& path) override;
    // Watches the folder when it exists, otherwise looks for it again later.
    void watchFolder();

    QString m_path;
    bool m_started = false;
    std::unique_ptr<sys::DirectoryWatch> m_directoryWatch;
    QDateTime m_cachedDate;
    QTimer m_folderTimer;
};
