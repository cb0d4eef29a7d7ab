#include "FileModificationWatch.h"

#include <QFileInfo>

FileModificationWatch::FileModificationWatch(QString path, QObject* parent)
    : QObject(parent)
    , m_path(std::move(path))
    , m_directoryWatch(std::make_unique<sys::DirectoryWatch>(QFileInfo(m_path).path(), static_cast<sys::DirectoryWatchDelegate*>(this)))
{
    // The file's own changes are enough; the folder's subfolders are not looked at.
    m_directoryWatch->setDepth(0);
    m_folderTimer.setInterval(defaultFolderInterval);
    m_folderTimer.setSingleShot(true);
    connect(&m_folderTimer, &QTimer::timeout, this, [this] {
        watchFolder();
        updateModificationDate();
    });
}

FileModificationWatch::~FileModificationWatch()
{
    dispose();
}

void FileModificationWatch::setLatency(std::chrono::milliseconds latency)
{
    if (m_directoryWatch)
        m_directoryWatch->setLatency(latency);
}

void FileModificationWatch::start()
{
    if (m_started)
        return;
    m_started = true;
    updateModificationDate();
    watchFolder();
}

void FileModificationWatch::stop()
{
    if (!m_started)
        return;
    m_started = false;
    m_folderTimer.stop();
    if (m_directoryWatch && m_directoryWatch->isStarted())
        m_directoryWatch->stop();
}

void FileModificationWatch::dispose()
{
    stop();
    m_directoryWatch.reset();
}

void FileModificationWatch::watchFolder()
{
    if (!m_started || !m_directoryWatch || m_directoryWatch->isStarted())
        return;
    if (!QFileInfo(m_directoryWatch->path()).isDir() || !m_directoryWatch->start())
        m_folderTimer.start();
}

void FileModificationWatch::directoryWatch(sys::DirectoryWatch& watch, const QString&)
{
    if (!QFileInfo(watch.path()).isDir()) {
        // The folder went: its watch hears nothing more.
        watch.stop();
        m_folderTimer.start();
    }
    updateModificationDate();
}

void FileModificationWatch::updateModificationDate()
{
    QDateTime date;
    const QFileInfo file(m_path);
    if (file.exists()) {
        date = file.fileTime(QFileDevice::FileModificationTime).toUTC();
        if (!date.isValid())
            error(QStringLiteral("Missing file modification date"));
    }
    if (date == m_cachedDate)
        return;
    m_cachedDate = date;
    Q_EMIT modificationDateChanged(m_cachedDate);
}
