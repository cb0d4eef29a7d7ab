#include "FileQuery.h"

#include "MetadataAttributes.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTimeZone>

#include <algorithm>

#include <sys/stat.h>

namespace sources {

FileQuery::FileQuery(FileContentType type, QDateTime from, std::optional<QDateTime> to, QStringList attributes, QObject* parent)
    : QObject(parent)
    , m_type(std::move(type))
    , m_from(std::move(from))
    , m_to(std::move(to))
    , m_attributes(std::move(attributes))
    , m_importer(FileContentTypes::importer(m_type.identifier()))
{
    m_rescanTimer.setInterval(defaultRescanInterval);
    connect(&m_rescanTimer, &QTimer::timeout, this, [this] {
        watchFolders();
        changeSeen();
    });
}

FileQuery::~FileQuery() = default;

void FileQuery::setRescanInterval(std::chrono::milliseconds interval)
{
    m_rescanTimer.setInterval(interval);
}

void FileQuery::setWatchLatency(std::chrono::milliseconds latency)
{
    m_watchLatency = latency;
    for (const auto& watch : m_watches)
        watch->setLatency(latency);
}

void FileQuery::execute(bool watchForUpdates)
{
    m_watchForUpdates = watchForUpdates;
    QTimer::singleShot(0, this, &FileQuery::gather);
}

void FileQuery::stop()
{
    m_stopped = true;
    m_rescanTimer.stop();
    m_watches.clear();
}

void FileQuery::disableUpdates()
{
    m_updatesEnabled = false;
}

void FileQuery::enableUpdates()
{
    m_updatesEnabled = true;
    if (m_stopped || !m_gathered || !m_watchForUpdates)
        return;
    if (!m_watching)
        startWatching();
    if (m_dirty) {
        QTimer::singleShot(0, this, [this] {
            if (m_updatesEnabled && m_dirty && !m_stopped)
                rescan();
        });
    }
}

QStringList FileQuery::results() const
{
    QStringList paths = m_snapshot.keys();
    std::sort(paths.begin(), paths.end(), [this](const QString& a, const QString& b) {
        const qint64 left = m_snapshot.value(a).modifiedMSecs;
        const qint64 right = m_snapshot.value(b).modifiedMSecs;
        return left != right ? left < right : a < b;
    });
    return paths;
}

std::optional<QVariantMap> FileQuery::valuesOfResult(const QString& path) const
{
    const auto state = m_snapshot.constFind(path);
    if (state == m_snapshot.cend() || !QFileInfo::exists(path))
        return std::nullopt;
    QVariantMap values = basicValues(path, *state);
    if (m_importer) {
        const std::optional<QVariantMap> imported = m_importer->importAttributes(path);
        if (!imported)
            return std::nullopt;
        values.insert(*imported);
    }
    return requested(std::move(values));
}

QVariantMap FileQuery::basicValues(const QString& path, const FileState& state) const
{
    const QDateTime modified = QDateTime::fromMSecsSinceEpoch(state.modifiedMSecs, Qt::UTC);
    return {
        {MetadataAttribute::path, path},
        {MetadataAttribute::contentType, m_type.identifier()},
        {MetadataAttribute::displayName, QFileInfo(path).fileName()},
        {MetadataAttribute::contentModificationDate, modified},
        {MetadataAttribute::contentCreationDate, modified},
    };
}

QVariantMap FileQuery::requested(QVariantMap values) const
{
    if (m_attributes.isEmpty())
        return values;
    QVariantMap chosen;
    for (const QString& name : m_attributes) {
        const auto value = values.constFind(name);
        if (value != values.cend())
            chosen.insert(name, *value);
    }
    return chosen;
}

bool FileQuery::inWindow(qint64 modifiedMSecs) const
{
    if (modifiedMSecs < m_from.toMSecsSinceEpoch())
        return false;
    return !m_to || modifiedMSecs <= m_to->toMSecsSinceEpoch();
}

FileQuery::Snapshot FileQuery::scan() const
{
    Snapshot found;
    for (const QString& folder : m_type.folders()) {
        // Links are not followed: a query reads only what lies in its folders.
        QDirIterator files(folder, QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            if (found.contains(path) || !m_type.isMember(path))
                continue;
            struct stat status {};
            if (::stat(QFile::encodeName(path).constData(), &status) != 0 || !S_ISREG(status.st_mode))
                continue;
            const qint64 modified = qint64(status.st_mtim.tv_sec) * 1000 + status.st_mtim.tv_nsec / 1000000;
            if (inWindow(modified))
                found.insert(path, FileState{modified, qint64(status.st_size), quint64(status.st_ino)});
        }
    }
    return found;
}

void FileQuery::gather()
{
    if (m_stopped)
        return;
    m_snapshot = scan();
    m_gathered = true;
    Q_EMIT gatheringFinished();
    if (!m_stopped && m_watchForUpdates && m_updatesEnabled && !m_watching) {
        startWatching();
        changeSeen();
    }
}

void FileQuery::startWatching()
{
    m_watching = true;
    // Changes between the gathering and now were not watched.
    m_dirty = true;
    watchFolders();
    m_rescanTimer.start();
}

void FileQuery::watchFolders()
{
    for (const QString& folder : m_type.folders()) {
        const bool watched = std::any_of(m_watches.cbegin(), m_watches.cend(), [&](const auto& watch) { return watch->path() == folder; });
        if (watched || !QFileInfo(folder).isDir())
            continue;
        auto watch = std::make_unique<sys::DirectoryWatch>(folder, static_cast<sys::DirectoryWatchDelegate*>(this));
        watch->setLatency(m_watchLatency);
        if (watch->start()) {
            m_watches.push_back(std::move(watch));
            m_dirty = true;
        }
    }
}

void FileQuery::directoryWatch(sys::DirectoryWatch&, const QString&)
{
    changeSeen();
}

void FileQuery::changeSeen()
{
    if (m_stopped)
        return;
    m_dirty = true;
    if (m_updatesEnabled)
        rescan();
}

void FileQuery::rescan()
{
    m_dirty = false;
    const Snapshot current = scan();
    FileQueryChanges changes;
    for (auto file = current.cbegin(); file != current.cend(); ++file) {
        const auto before = m_snapshot.constFind(file.key());
        if (before == m_snapshot.cend())
            changes.added << file.key();
        else if (!(*before == file.value()))
            changes.changed << file.key();
    }
    for (auto file = m_snapshot.cbegin(); file != m_snapshot.cend(); ++file) {
        if (!current.contains(file.key()))
            changes.removed << requested(basicValues(file.key(), file.value()));
    }
    m_snapshot = current;
    if (changes.isEmpty())
        return;
    std::sort(changes.added.begin(), changes.added.end());
    std::sort(changes.changed.begin(), changes.changed.end());
    Q_EMIT resultsUpdated(changes);
}

} // namespace sources
