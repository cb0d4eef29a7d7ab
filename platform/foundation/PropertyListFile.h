#pragma once

#include <QHash>
#include <QMutex>
#include <QSet>
#include <QString>
#include <QVariantMap>

namespace foundation {

// A dictionary of settings kept in one XML property-list file that several processes share.
// Writes are kept in memory until synchronize(), which merges them under a lock file into
// what other processes wrote meanwhile and replaces the file atomically.
class PropertyListFile {
public:
    explicit PropertyListFile(QString path);

    const QString& path() const { return m_path; }

    QVariant value(const QString& key) const;
    bool contains(const QString& key) const;
    QVariantMap values() const;
    QStringList keys() const;

    void setValue(const QString& key, const QVariant& value);
    void remove(const QString& key);

    // Writes the pending changes and reads what others wrote. False when the file could not
    // be written; the pending changes then stay for the next attempt.
    bool synchronize(QString* errorText = nullptr);
    // Reads the file again when it changed on disk, keeping unsaved changes on top.
    void reload();

    bool hasPendingChanges() const;

private:
    QVariantMap readFromDisk(QString* errorText) const;
    void applyPending(QVariantMap& values) const;

    const QString m_path;
    mutable QMutex m_mutex;
    void ensureLoaded() const;

    // As last read, with the pending changes applied; filled on first use.
    mutable QVariantMap m_values;
    // Which version of the file that was. Every write replaces the file, so its identity tells
    // two writes apart that fall within one modification time.
    struct DiskVersion {
        bool exists = false;
        quint64 device = 0;
        quint64 inode = 0;
        qint64 size = 0;
        qint64 modifiedNs = 0;
        qint64 changedNs = 0;
        friend bool operator==(const DiskVersion&, const DiskVersion&) = default;
    };
    DiskVersion diskVersion() const;
    mutable DiskVersion m_version;
    mutable bool m_loaded = false;
    QVariantMap m_pendingSets;
    QSet<QString> m_pendingRemovals;
};

} // namespace foundation
