#include "CalendarChangeWatch.h"

#include "CalendarStore.h"
#include "SourceSettings.h"

#include <QFileInfo>
#include <QThread>

#include <algorithm>

namespace sources {

CalendarChangeWatch::CalendarChangeWatch(QObject* parent)
    : QObject(parent)
{
    m_rescanTimer.setInterval(defaultRescanInterval);
    connect(&m_rescanTimer, &QTimer::timeout, this, &CalendarChangeWatch::rescan);
}

CalendarChangeWatch::~CalendarChangeWatch() = default;

void CalendarChangeWatch::start()
{
    if (m_started)
        return;
    m_started = true;
    const QStringList roots = SourceSettings::folders(SourceSettings::calendarFoldersKey);
    m_uidsByRoot = currentUIDs(roots);
    watchRoots(roots);
    m_rescanTimer.start();
}

void CalendarChangeWatch::stop()
{
    m_started = false;
    m_rescanTimer.stop();
    m_watches.clear();
    m_uidsByRoot.clear();
}

QHash<QString, QSet<QString>> CalendarChangeWatch::currentUIDs(const QStringList& roots)
{
    QHash<QString, QSet<QString>> uids;
    const QList<Calendar> calendars = CalendarStore::calendars();
    for (const QString& root : roots) {
        if (!QFileInfo::exists(root))
            continue;
        QList<Calendar> below;
        for (const Calendar& calendar : calendars) {
            if (std::any_of(calendar.files.cbegin(), calendar.files.cend(),
                    [&root](const QString& file) { return file == root || file.startsWith(root + QLatin1Char('/')); }))
                below << calendar;
        }
        uids.insert(root, CalendarStore::eventUIDs(below));
    }
    return uids;
}

void CalendarChangeWatch::rescan()
{
    if (!m_started)
        return;
    const QStringList roots = SourceSettings::folders(SourceSettings::calendarFoldersKey);
    watchRoots(roots);
    const QHash<QString, QSet<QString>> current = currentUIDs(roots);
    // Reading cut short tells nothing about what is gone.
    if (QThread::currentThread()->isInterruptionRequested())
        return;
    QSet<QString> before;
    QSet<QString> now;
    for (auto root = m_uidsByRoot.cbegin(); root != m_uidsByRoot.cend(); ++root) {
        // What lay in a folder that is missing now counts as still there.
        if (current.contains(root.key()))
            before.unite(root.value());
        else
            now.unite(root.value());
    }
    for (const QSet<QString>& uids : current)
        now.unite(uids);
    QHash<QString, QSet<QString>> kept = current;
    for (auto root = m_uidsByRoot.cbegin(); root != m_uidsByRoot.cend(); ++root) {
        if (!current.contains(root.key()) && roots.contains(root.key()))
            kept.insert(root.key(), root.value());
    }
    m_uidsByRoot = kept;
    QStringList deleted = (before - now).values();
    if (deleted.isEmpty())
        return;
    deleted.sort();
    Q_EMIT eventsChangedExternally(deleted);
}

void CalendarChangeWatch::watchRoots(const QStringList& roots)
{
    for (const QString& root : roots) {
        const QFileInfo info(root);
        const QString folder = info.isDir() ? root : info.path();
        const bool watched = std::any_of(m_watches.cbegin(), m_watches.cend(), [&folder](const auto& watch) { return watch->path() == folder; });
        if (watched || !QFileInfo(folder).isDir())
            continue;
        auto watch = std::make_unique<sys::DirectoryWatch>(folder, static_cast<sys::DirectoryWatchDelegate*>(this));
        watch->setLatency(m_latency);
        if (!info.isDir())
            watch->setDepth(0);
        if (watch->start())
            m_watches.push_back(std::move(watch));
    }
}

void CalendarChangeWatch::directoryWatch(sys::DirectoryWatch&, const QString&)
{
    rescan();
}

} // namespace sources
