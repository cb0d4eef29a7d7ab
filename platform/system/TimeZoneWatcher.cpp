#include "TimeZoneWatcher.h"

#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTimer>

namespace sys {
namespace {

constexpr int settleMilliseconds = 200;
// Zone files are a few kilobytes; a larger file is told apart by its first part.
constexpr qint64 maximumReadSize = 1024 * 1024;

} // namespace

TimeZoneWatcher::TimeZoneWatcher(QString zoneFile, QObject* parent)
    : QObject(parent)
    , m_zoneFile(std::move(zoneFile))
    , m_watcher(new QFileSystemWatcher(this))
    , m_settle(new QTimer(this))
{
    m_settle->setSingleShot(true);
    m_settle->setInterval(settleMilliseconds);
    connect(m_settle, &QTimer::timeout, this, &TimeZoneWatcher::check);
    connect(m_watcher, &QFileSystemWatcher::fileChanged, m_settle, qOverload<>(&QTimer::start));
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, m_settle, qOverload<>(&QTimer::start));
    m_fingerprint = fingerprint();
    watch();
}

QByteArray TimeZoneWatcher::fingerprint() const
{
    QByteArray print = QFileInfo(m_zoneFile).symLinkTarget().toUtf8();
    print.append('\0');
    QFile file(m_zoneFile);
    if (file.open(QIODevice::ReadOnly))
        print.append(file.read(maximumReadSize));
    return print;
}

void TimeZoneWatcher::watch()
{
    const QString folder = QFileInfo(m_zoneFile).absolutePath();
    if (!m_watcher->directories().contains(folder))
        m_watcher->addPath(folder);
    // A replaced file loses its watch; it is watched again once it is back.
    if (!m_watcher->files().contains(m_zoneFile) && QFileInfo::exists(m_zoneFile))
        m_watcher->addPath(m_zoneFile);
}

void TimeZoneWatcher::check()
{
    watch();
    const QByteArray now = fingerprint();
    if (now == m_fingerprint)
        return;
    m_fingerprint = now;
    Q_EMIT timeZoneChanged();
}

} // namespace sys
