#include "DeletedStoreRemoval.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

DeletedStoreRemoval::DeletedStoreRemoval(QString folder)
    : m_folder(std::move(folder))
{
}

DeletedStoreRemoval::~DeletedStoreRemoval()
{
    const std::lock_guard lock(m_mutex);
    if (m_worker.joinable()) {
        m_worker.request_stop();
        m_worker.join();
    }
}

bool DeletedStoreRemoval::setAside(const QString& directory, QString* why)
{
    const QFileInfo info(directory);
    const QString aside = info.absoluteDir().filePath(info.fileName() + asideSuffix + QUuid::createUuid().toString(QUuid::Id128));
    if (QDir().rename(info.absoluteFilePath(), aside))
        return true;
    if (why)
        *why = QStringLiteral("'%1' could not be renamed to '%2'").arg(directory, aside);
    return false;
}

QStringList DeletedStoreRemoval::setAsideFolders() const
{
    QStringList folders;
    const QDir folder(m_folder);
    for (const QString& name : folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks)) {
        if (name.contains(asideSuffix))
            folders.append(folder.filePath(name));
    }
    return folders;
}

void DeletedStoreRemoval::start()
{
    const std::lock_guard lock(m_mutex);
    if (m_running)
        return;
    const QStringList folders = setAsideFolders();
    if (folders.isEmpty())
        return;
    if (m_worker.joinable())
        m_worker.join();
    m_running = true;
    m_worker = std::jthread([this, folders](std::stop_token stop) { removeAll(stop, folders); });
}

void DeletedStoreRemoval::removeAll(std::stop_token stop, QStringList folders)
{
    for (const QString& folder : std::as_const(folders)) {
        if (!removeTree(folder, stop))
            break;
        if (QFileInfo::exists(folder))
            error(QStringLiteral("unable to remove the deleted diary at '%@'"), folder);
    }
    m_running = false;
}

bool DeletedStoreRemoval::removeTree(const QString& path, std::stop_token stop)
{
    QDir directory(path);
    const QFileInfoList entries = directory.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo& entry : entries) {
        if (stop.stop_requested())
            return false;
        // Links are removed, never followed.
        if (entry.isDir() && !entry.isSymLink()) {
            if (!removeTree(entry.filePath(), stop))
                return false;
        } else {
            QFile::remove(entry.filePath());
        }
    }
    directory.rmdir(path);
    return true;
}
