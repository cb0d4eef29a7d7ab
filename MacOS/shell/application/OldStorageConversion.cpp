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

bool OldStorageConversion::isNeeded() const
{
    return QFileInfo::exists(QDir(m_supportFolder).filePath(oldStorageFileName));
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
    if (!setStoreAside())
        return false;
    log(QStringLiteral("begin migration"));
    QProcess converter;
    converter.setProcessChannelMode(QProcess::ForwardedChannels);
    converter.setStandardInputFile(QProcess::nullDevice());
    converter.start(m_converterPath, {});
    if (converter.waitForStarted(-1)) {
        sys::waitUntilExitWithoutPollingCurrentRunLoop(converter);
        if (converter.exitStatus() == QProcess::NormalExit)
            m_exitCode = converter.exitCode();
    }
    if (m_exitCode != 0) {
        log(QStringLiteral("migration failed with code %d"), m_exitCode);
        restoreStore();
        return false;
    }
    log(QStringLiteral("migration finished"));
    if (QFileInfo::exists(setAsidePath()) && !QDir(setAsidePath()).removeRecursively())
        error(QStringLiteral("unable to delete the database set aside at '%@'"), setAsidePath());
    return true;
}
