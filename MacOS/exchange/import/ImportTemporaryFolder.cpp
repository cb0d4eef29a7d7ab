#include "ImportTemporaryFolder.h"

#include "platform/files/BackgroundRemoval.h"
#include "platform/files/NoFollowDirectory.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdlib>

std::shared_ptr<ImportTemporaryFolder> ImportTemporaryFolder::create(QString* why)
{
    const QString base = QDir::tempPath();
    if (!QDir().mkpath(base)) {
        if (why)
            *why = QStringLiteral("'%1' cannot be created").arg(base);
        return nullptr;
    }
    // mkdtemp makes the folder with permissions for the user alone.
    QByteArray pattern = QFile::encodeName(QDir(base).filePath(QStringLiteral("lorvendale-import-XXXXXX")));
    if (!mkdtemp(pattern.data())) {
        if (why)
            *why = QStringLiteral("'%1' cannot be created: %2").arg(QFile::decodeName(pattern), files::systemErrorText(errno));
        return nullptr;
    }
    return std::shared_ptr<ImportTemporaryFolder>(new ImportTemporaryFolder(QFile::decodeName(pattern)));
}

ImportTemporaryFolder::~ImportTemporaryFolder()
{
    files::BackgroundRemoval::removeLater(m_path);
}
