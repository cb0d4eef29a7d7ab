#pragma once

#include "FileContentType.h"

#include "platform/system/DirectoryWatch.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

namespace sources {

// What changed in a query's results since it last told: paths of files that joined or
// changed, and the last known values of files that left.
struct FileQueryChanges {
    QStringList added;
    QStringList changed;
    QList<QVariantMap> removed;

    bool isEmpty() const { return added.isEmpty() && changed.isEmpty() && removed.isEmpty(); }
};

// A query for the files of one kind whose modification time lies in a window [from, to], or
// from a moment on with no end. It gathers once, then (when asked to watch) follows changes:
// file-system watches on its folders, and a rescan at an interval for what they miss (folders
// made later, changes on network file systems). Results are compared with the last snapshot
// it told of. While updates are disabled nothing is told; what changed meanwhile is told after
// they are enabled again. Lives on the thread that made it; everything happens there.
class FileQuery : public QObject, private sys::DirectoryWatchDelegate {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds defaultRescanInterval{60000};
    static constexpr std::chrono::milliseconds defaultWatchLatency{1000};

    // Without attribute names, every value the query knows is handed out.
    FileQuery(FileContentType type, QDateTime from, std::optional<QDateTime> to, QStringList attributes = {}, QObject* parent = nullptr);
    ~FileQuery() override;

    const FileContentType& contentType() const { return m_type; }
    const QDateTime& from() const { return m_from; }
    const std::optional<QDateTime>& to() const { return m_to; }

    void setRescanInterval(std::chrono::milliseconds interval);
    void setWatchLatency(std::chrono::milliseconds latency);

    // Gathers from the event loop; gatheringFinished() follows. Updates are enabled at first.
    void execute(bool watchForUpdates);
    void stop();

    void disableUpdates();
    void enableUpdates();
    bool updatesEnabled() const { return m_updatesEnabled; }

    // The paths of the current results, oldest first.
    QStringList results() const;
    // The values of a result; nothing when the file cannot be read any more.
    std::optional<QVariantMap> valuesOfResult(const QString& path) const;

Q_SIGNALS:
    void gatheringFinished();
    void resultsUpdated(const sources::FileQueryChanges& changes);

private:
    struct FileState {
        qint64 modifiedMSecs = 0;
        qint64 size = 0;
        quint64 inode = 0;
        bool operator==(const FileState&) const = default;
    };
    using Snapshot = QHash<QString, FileState>;

    Snapshot scan() const;
    bool inWindow(qint64 modifiedMSecs) const;
    QVariantMap basicValues(const QString& path, const FileState& state) const;
    QVariantMap requested(QVariantMap values) const;

    void gather();
    void startWatching();
    void watchFolders();
    void directoryWatch(sys::DirectoryWatch& watch, const QString& path) override;
    void changeSeen();
    void rescan();

    FileContentType m_type;
    QDateTime m_from;
    std::optional<QDateTime> m_to;
    QStringList m_attributes;
    std::shared_ptr<const MetadataImporter> m_importer;

    Snapshot m_snapshot;
    bool m_watchForUpdates = false;
    bool m_updatesEnabled = true;
    bool m_gathered = false;
    bool m_stopped = false;
    bool m_watching = false;
    bool m_dirty = false;

    std::chrono::milliseconds m_watchLatency = defaultWatchLatency;
    std::vector<std::unique_ptr<sys::DirectoryWatch>> m_watches;
    QTimer m_rescanTimer;
};

} // namespace sources

Q_DECLARE_METATYPE(sources::FileQueryChanges)
