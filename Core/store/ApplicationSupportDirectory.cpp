#include "ApplicationSupportDirectory.h"

#include "platform/system/StandardLocations.h"

#include <QDir>

namespace {

QString ensureFolder(const QString& path)
{
    QDir().mkpath(path);
    return path;
}

} // namespace

QString ApplicationSupportDirectory::path()
{
    static const QString folder = [] {
        QString base = sys::StandardLocations::applicationSupportDirectory();
        if (base.isEmpty())
            base = sys::StandardLocations::temporaryDirectory();
        // The data home need not exist yet on a fresh account, so intermediate folders are made too.
        return ensureFolder(QDir(base).filePath(QStringLiteral("Lorvendale")));
    }();
    return folder;
}

QString ApplicationSupportDirectory::pathForFolderNamed(const QString& name)
{
    const QString folder = QDir(path()).filePath(name);
    QDir().mkdir(folder);
    return folder;
}
