#include "OpenedMailCopies.h"

#include "platform/foundation/AtomicFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThreadPool>
#include <QTimer>
#include <QUuid>

OpenedMailCopies& OpenedMailCopies::shared()
{
    static OpenedMailCopies* const copies = new OpenedMailCopies(defaultFolder(), QCoreApplication::instance());
    return *copies;
}

QString OpenedMailCopies::defaultFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)).filePath(QStringLiteral("OpenedMails"));
}

OpenedMailCopies::OpenedMailCopies(QString folder, QObject* parent)
    : QObject(parent)
    , m_folder(std::move(folder))
{
}

bool OpenedMailCopies::prepareFolder(QString* errorText) const
{
    if (!QDir().mkpath(m_folder)) {
        if (errorText)
            *errorText = QStringLiteral("cannot make the folder '%1'").arg(m_folder);
        return false;
    }
    QFile::setPermissions(m_folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return true;
}

std::optional<QString> OpenedMailCopies::writeCopy(const QByteArray& message, QString* errorText)
{
    if (!prepareFolder(errorText))
        return std::nullopt;
    const QString path = QDir(m_folder).filePath(QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".eml"));
    if (!foundation::AtomicFile::replace(path, message, errorText))
        return std::nullopt;
    return path;
}

void OpenedMailCopies::handedOver(const QString& path, bool handed)
{
    if (!handed) {
        QFile::remove(path);
        return;
    }
    QTimer::singleShot(m_keepInterval, this, [path] { QFile::remove(path); });
}

void OpenedMailCopies::removeCopiesWrittenBefore(const QString& folder, const QDateTime& moment)
{
    if (!QFileInfo(folder).isDir())
        return;
    QThreadPool::globalInstance()->start([folder, moment] {
        QDirIterator copies(folder, QDir::Files | QDir::Hidden | QDir::NoSymLinks);
        while (copies.hasNext()) {
            copies.next();
            if (copies.fileInfo().lastModified() < moment)
                QFile::remove(copies.filePath());
        }
    });
}
