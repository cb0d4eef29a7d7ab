#include "DatabaseTrashDetector.h"

#include <QDir>
#include <QFileInfo>

#include <unistd.h>

DatabaseTrashDetector::DatabaseTrashDetector(const QString& databasePath, QObject* parent)
    : DatabaseTrashDetector(databasePath, &DatabaseTrashDetector::terminateProcess, parent)
{
}

DatabaseTrashDetector::DatabaseTrashDetector(const QString& databasePath, Terminator terminator, QObject* parent)
    : QObject(parent)
    , m_ref(sys::FileReference::make(databasePath))
    , m_terminator(std::move(terminator))
{
    if (!m_ref)
        return;
    if (!checkAndTerminateIfRequired())
        return;
    // The folder that holds the store directory: a move of the directory changes it.
    const QString folder = QFileInfo(QDir::cleanPath(m_databasePath)).absolutePath();
    m_directoryWatch = std::make_unique<sys::DirectoryWatch>(folder, this);
    // A move or removal of the store directory is a change of the folder's own entries; what
    // happens inside the directory (the element files, tens of thousands) says nothing of it.
    m_directoryWatch->setDepth(0);
    if (!m_directoryWatch->start()) {
        error(QStringLiteral("unable to start directory watch for path %@"), folder);
        m_directoryWatch.reset();
    }
}

DatabaseTrashDetector::~DatabaseTrashDetector()
{
    dispose();
}

void DatabaseTrashDetector::dispose()
{
    if (m_directoryWatch) {
        m_directoryWatch->dispose();
        m_directoryWatch.reset();
    }
}

void DatabaseTrashDetector::terminateProcess()
{
    ::_exit(0);
}

bool DatabaseTrashDetector::checkAndTerminateIfRequired()
{
    if (!m_ref)
        return false;
    bool terminate = false;
    const std::optional<QString> resolved = m_ref->resolvedPath();
    if (!resolved) {
        log(QStringLiteral("unable to get path for the store directory: it was removed"));
        terminate = true;
    } else {
        // The form of a folder's file address: with a final slash.
        const QString path = resolved->endsWith(QLatin1Char('/')) ? *resolved : *resolved + QLatin1Char('/');
        if (m_databasePath.isEmpty()) {
            m_databasePath = path;
        } else if (path != m_databasePath) {
            info(QStringLiteral("detected path database moved"));
            log(QStringLiteral("the store directory moved from '%@' to '%@'"), m_databasePath, path);
            terminate = true;
        }
    }
    if (m_databasePath.isEmpty())
        return false;
    if (terminate) {
        log(QStringLiteral("terminate myself"));
        if (m_terminator)
            m_terminator();
        return false;
    }
    return true;
}

void DatabaseTrashDetector::directoryWatch(sys::DirectoryWatch&, const QString&)
{
    checkAndTerminateIfRequired();
}
