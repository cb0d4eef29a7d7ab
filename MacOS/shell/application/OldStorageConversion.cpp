#include "OldStorageConversion.h"

#include "Core/store/ApplicationSupportDirectory.h"
#include "MacOS/shell/database/DiaryDatabaseController.h"
#include "platform/system/InstallLayout.h"
#include "platform/system/ProcessList.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

OldStorageConversion::OldStorageConversion(QString supportFolder, QString storeDirectory, QString converterPath)
    : m_supportFolder(std::move(supportFolder))
    , m_storeDirectory(std::move(storeDirectory))
    , m_converterPath(std::move(converterPath))
{
}

OldStorageConversion OldStorageConversion::forThisInstallation()
{
    return OldStorageConversion(ApplicationSupportDirectory::path(), DiaryDatabaseController::databasePath(),
                                QDir(sys::InstallLayout::programDirectory()).filePath(converterProgramName));
}

QString OldStorageConversion::oldStoragePath() const
{
    return QDir(m_supportFolder).filePath(oldStorageFileName);
}

bool OldStorageConversion::isNeeded() const
{
    return QFileInfo::exists(oldStoragePath());
}

bool OldStorageConversion::setStoreAside()
{
    const QString aside = setAsidePath();
    if (QFileInfo::exists(aside)) {
        if (QFileInfo::exists(m_storeDirectory)) {
            error(QStringLiteral("a diary set aside by an earlier conversion remains at '%@'; nothing is converted"), aside);
            return false;
        }
        // An earlier run ended before it could put the diary back.
        restoreStore();
    }
    if (!QFileInfo::exists(m_storeDirectory))
        return true;
    log(QStringLiteral("set existing *new* database aside"));
    if (!QDir().rename(m_storeDirectory, aside)) {
        error(QStringLiteral("unable to set the existing database aside at '%@'"), aside);
        return false;
    }
    return true;
}

void OldStorageConversion::restoreStore()
{
    const QString aside = setAsidePath();
    if (!QFileInfo::exists(aside))
        return;
    // Whatever a failed conversion left behind is not a diary.
    if (QFileInfo::exists(m_storeDirectory) && !QDir(m_storeDirectory).removeRecursively())
        error(QStringLiteral("unable to remove what the failed conversion left at '%@'"), m_storeDirectory);
    if (!QDir().rename(aside, m_storeDirectory))
        error(QStringLiteral("unable to put the database back from '%@'"), aside);
}

bool OldStorageConversion::run()
{
    m_exitCode = -1;
    m_failureReason.clear();
    if (!setStoreAside()) {
        m_failureReason = QStringLiteral("The current diary could not be set aside for the conversion.");
        return false;
    }
    log(QStringLiteral("begin migration"));
    QProcess converter;
    // What it says on its error channel is the reason the user is told.
    converter.setProcessChannelMode(QProcess::ForwardedOutputChannel);
    converter.setStandardInputFile(QProcess::nullDevice());
    converter.start(m_converterPath, {});
    if (converter.waitForStarted(-1)) {
        sys::waitUntilExitWithoutPollingCurrentRunLoop(converter);
        if (converter.exitStatus() == QProcess::NormalExit)
            m_exitCode = converter.exitCode();
        m_failureReason = QString::fromLocal8Bit(converter.readAllStandardError()).trimmed();
    } else {
        m_failureReason = converter.errorString();
    }
    if (m_exitCode != 0) {
        if (m_failureReason.isEmpty())
            m_failureReason = QStringLiteral("The conversion program ended with the status %1.").arg(m_exitCode);
        log(QStringLiteral("migration failed with code %d: %@"), m_exitCode, m_failureReason);
        restoreStore();
        return false;
    }
    m_failureReason.clear();
    log(QStringLiteral("migration finished"));
    if (QFileInfo::exists(setAsidePath()) && !QDir(setAsidePath()).removeRecursively())
        error(QStringLiteral("unable to delete the database set aside at '%@'"), setAsidePath());
    return true;
}
