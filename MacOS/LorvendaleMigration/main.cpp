#include "Core/store/ApplicationSupportDirectory.h"
#include "MacOS/shell/application/OldStorageConversion.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

// The oldest storage was a disk image of the other platform; no reader for it exists here.
int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QString folder = ApplicationSupportDirectory::path();
    const QString file = QDir(folder).filePath(OldStorageConversion::oldStorageFileName);
    QTextStream(stderr) << QStringLiteral(
                               "LorvendaleMigration: the old storage file '%1' cannot be converted on this system. "
                               "Your current diary is kept as it is. Move the old file out of the folder '%2' to start Lorvendale.\n")
                               .arg(file, folder);
    return 2;
}
