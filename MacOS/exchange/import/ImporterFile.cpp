#include "ImporterFile.h"

#include "Core/logging/ErrorAdditions.h"
#include "Core/logging/LoggingAdditions.h"
#include "platform/files/NoFollowDirectory.h"
#include "platform/files/PiecewiseFileCopy.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <unistd.h>

namespace {

const ClassLogger& fileLogger()
{
    static const ClassLogger logger(QStringLiteral("ImporterFile"));
    return logger;
}

// A rename where it can be, a copy across file systems (the temporary folder may lie on
// another one than the diary).
bool moveFile(const QString& from, const QString& to, QString* why)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (::rename(source.constData(), target.constData()) == 0)
        return true;
    if (errno != EXDEV) {
        *why = files::systemErrorText(errno);
        return false;
    }
    std::optional<files::PiecewiseFileCopy> copy = files::PiecewiseFileCopy::start(from, to, 0666, why);
    if (!copy)
        return false;
    for (;;) {
        switch (copy->copyPiece(why)) {
        case files::PiecewiseFileCopy::Step::Continuing:
            continue;
        case files::PiecewiseFileCopy::Step::Failed:
            return false;
        case files::PiecewiseFileCopy::Step::Finished:
            ::unlink(source.constData());
            return true;
        }
    }
}

} // namespace

ImporterFile::ImporterFile(QString tempPath, QString globalID)
    : m_tempPath(std::move(tempPath))
    , m_globalID(std::move(globalID))
{
}

bool ImporterFile::moveFileToPath(const QString& destination, foundation::Error* error)
{
    const auto fail = [&](const QString& why) {
        if (error)
            *error = ErrorAdditions::errorWithDescription(why, 0, {{foundation::ErrorKey::FilePath, destination}});
        return false;
    };
    QFile existing(destination);
    if (existing.exists() && !existing.remove())
        return fail(QStringLiteral("'%1' cannot be removed: %2").arg(destination, existing.errorString()));
    QString why;
    if (!moveFile(m_movedPath.isEmpty() ? m_tempPath : m_movedPath, destination, &why))
        return fail(QStringLiteral("'%1' cannot be moved to '%2': %3").arg(m_tempPath, destination, why));
    m_movedPath = destination;
    return true;
}

void ImporterFile::moveBackToTempPath()
{
    if (m_movedPath.isEmpty())
        return;
    QString why;
    if (!moveFile(m_movedPath, m_tempPath, &why))
        fileLogger().error(QStringLiteral("error moving file back to temp path: %@"), why);
    m_movedPath.clear();
}

void ImporterFile::deleteTempFile()
{
    if (m_movedPath.isEmpty())
        QFile::remove(m_tempPath);
}
