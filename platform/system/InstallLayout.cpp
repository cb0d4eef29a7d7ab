#include "InstallLayout.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMutex>

namespace sys::InstallLayout {
namespace {

struct Override {
    QMutex mutex;
    QString directory;
};

Override& override()
{
    static Override instance;
    return instance;
}

} // namespace

QString programDirectory()
{
    {
        QMutexLocker locker(&override().mutex);
        if (!override().directory.isEmpty())
            return override().directory;
    }
    return QCoreApplication::applicationDirPath();
}

void setProgramDirectory(const QString& directory)
{
    QMutexLocker locker(&override().mutex);
    if (directory.isEmpty()) {
        override().directory.clear();
        return;
    }
    // Process tables name executables by their real path, so compare against the same form.
    const QFileInfo info(directory);
    const QString canonical = info.canonicalFilePath();
    override().directory = canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

QString mainProgramPath()
{
    return programDirectory() + QLatin1Char('/') + mainProgramName;
}

QString agentProgramPath()
{
    return programDirectory() + QLatin1Char('/') + agentProgramName;
}

QStringList ownProgramPaths()
{
    return {mainProgramPath(), agentProgramPath()};
}

bool isOwnProgramPath(const QString& path)
{
    return !path.isEmpty() && ownProgramPaths().contains(QDir::cleanPath(path));
}

} // namespace sys::InstallLayout
