#include "PropertyListFile.h"

#include "PlatformLog.h"
#include "PropertyList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QDeadlineTimer>
#include <QLockFile>
#include <QThread>
#include <QDateTime>
#include <QMutexLocker>

#include <sys/stat.h>

namespace foundation {

PropertyListFile::PropertyListFile(QString path)
    : m_path(std::move(path))
{
}

PropertyListFile::DiskVersion PropertyListFile::diskVersion() const
{
    struct stat status {};
    if (::stat(QFile::encodeName(m_path).constData(), &status) != 0)
        return {};
    const auto nanoseconds = [](const timespec& time) { return qint64(time.tv_sec) * 1000000000 + time.tv_nsec; };
    return {true, quint64(status.st_dev), quint64(status.st_ino), qint64(status.st_size), nanoseconds(status.st_mtim), nanoseconds(status.st_ctim)};
}

void PropertyListFile::ensureLoaded() const
{
    if (m_loaded)
        return;
    QString errorText;
    m_version = diskVersion();
    m_values = readFromDisk(&errorText);
    if (!errorText.isEmpty())
        qCWarning(lcPlatform, "%s", qPrintable(errorText));
    m_loaded = true;
}

QVariantMap PropertyListFile::readFromDisk(QString* errorText) const
{
    if (!QFileInfo::exists(m_path))
        return {};
    QString why;
    const std::optional<QVariant> content = PropertyList::readFile(m_path, &why);
    if (!content || content->metaType().id() != QMetaType::QVariantMap) {
        // A damaged file is left in place for the user; the settings read as empty.
        if (errorText)
            *errorText = QStringLiteral("settings file %1 cannot be read: %2").arg(m_path, why.isEmpty() ? QStringLiteral("not a dictionary") : why);
        return {};
    }
    return content->toMap();
}

void PropertyListFile::applyPending(QVariantMap& values) const
{
    for (const QString& key : m_pendingRemovals)
        values.remove(key);
    for (auto it = m_pendingSets.cbegin(); it != m_pendingSets.cend(); ++it)
        values.insert(it.key(), it.value());
}

QVariant PropertyListFile::value(const QString& key) const
{
    QMutexLocker lock(&m_mutex);
    ensureLoaded();
    return m_values.value(key);
}

bool PropertyListFile::contains(const QString& key) const
{
    QMutexLocker lock(&m_mutex);
    ensureLoaded();
    return m_values.contains(key);
}

QVariantMap PropertyListFile::values() const
{
    QMutexLocker lock(&m_mutex);
    ensureLoaded();
    return m_values;
}

QStringList PropertyListFile::keys() const
{
    QMutexLocker lock(&m_mutex);
    ensureLoaded();
    return m_values.keys();
}

void PropertyListFile::setValue(const QString& key, const QVariant& value)
{
    if (!value.isValid()) {
        remove(key);
        return;
    }
    QMutexLocker lock(&m_mutex);
    ensureLoaded();
    m_pendingRemovals.remove(key);
    m_pendingSets.insert(key, value);
    m_values.insert(key, value);
}

void PropertyListFile::remove(const QString& key)
{
    QMutexLocker lock(&m_mutex);
    ensureLoaded();
    m_pendingSets.remove(key);
    m_pendingRemovals.insert(key);
    m_values.remove(key);
}

bool PropertyListFile::hasPendingChanges() const
{
    QMutexLocker lock(&m_mutex);
    return !m_pendingSets.isEmpty() || !m_pendingRemovals.isEmpty();
}

namespace {

// The other program holds the lock for the moment of one write: it is asked for again every
// few milliseconds. QLockFile's own waits begin at a tenth of a second and double, which cost
// each launch of either program that met the other's write that long.
bool lockWithin(QLockFile& lock, std::chrono::milliseconds timeout)
{
    QDeadlineTimer deadline(timeout);
    for (;;) {
        if (lock.tryLock(0))
            return true;
        if (lock.error() != QLockFile::LockFailedError || deadline.hasExpired())
            return false;
        QThread::msleep(2);
    }
}

} // namespace

bool PropertyListFile::synchronize(QString* errorText)
{
    QMutexLocker lock(&m_mutex);
    const bool pending = !m_pendingSets.isEmpty() || !m_pendingRemovals.isEmpty();
    const QFileInfo info(m_path);
    if (!pending) {
        // Taken before the reading, so that a write during it is read next time.
        const DiskVersion version = diskVersion();
        if (!m_loaded || version != m_version) {
            QString why;
            m_values = readFromDisk(&why);
            m_version = version;
            m_loaded = true;
        }
        return true;
    }

    if (!QDir().mkpath(info.absolutePath())) {
        if (errorText)
            *errorText = QStringLiteral("cannot create the folder of %1").arg(m_path);
        return false;
    }
    QLockFile fileLock(m_path + QStringLiteral(".lock"));
    fileLock.setStaleLockTime(10000);
    if (!lockWithin(fileLock, std::chrono::milliseconds(5000))) {
        if (errorText)
            *errorText = QStringLiteral("settings file %1 stays locked by another process").arg(m_path);
        return false;
    }
    QString why;
    QVariantMap merged = readFromDisk(&why);
    if (!why.isEmpty() && QFileInfo::exists(m_path)) {
        // A damaged file is kept aside for the user, never overwritten.
        const QString aside = m_path + QStringLiteral(".damaged-") + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmss"));
        if (!QFile::rename(m_path, aside)) {
            if (errorText)
                *errorText = why;
            return false;
        }
        qCWarning(lcPlatform, "%s; it was moved to %s", qPrintable(why), qPrintable(aside));
    }
    applyPending(merged);
    if (!PropertyList::writeXmlFile(merged, m_path, errorText))
        return false;
    m_values = merged;
    m_pendingSets.clear();
    m_pendingRemovals.clear();
    m_version = diskVersion();
    m_loaded = true;
    return true;
}

void PropertyListFile::reload()
{
    QMutexLocker lock(&m_mutex);
    QString why;
    m_version = diskVersion();
    QVariantMap values = readFromDisk(&why);
    applyPending(values);
    m_values = values;
    m_loaded = true;
}

} // namespace foundation
