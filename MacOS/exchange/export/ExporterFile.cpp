#include "ExporterFile.h"

#include "MacOS/exchange/archive/ArchivePackage.h"

#include "Core/logging/ErrorAdditions.h"
#include "Core/logging/LocalizationAdditions.h"
#include "platform/files/NewFile.h"
#include "platform/foundation/StringFormat.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Archive files are the user's, readable as the user's other files are.
constexpr int filePermissions = 0666;

bool fail(foundation::Error* error, const QString& description, const QString& reason = {})
{
    if (error) {
        QVariantMap userInfo;
        if (!reason.isEmpty())
            userInfo.insert(foundation::ErrorKey::LocalizedFailureReason, reason);
        *error = ErrorAdditions::errorWithDescription(description, 0, userInfo);
    }
    return false;
}

} // namespace

ExporterFile::ExporterFile(QByteArray data, QString path, QString extension)
    : m_data(std::move(data))
    , m_path(std::move(path))
    , m_extension(ArchivePackage::safeExtension(extension))
    , m_globalID(ArchivePackage::newGlobalID())
{
}

ExporterFile ExporterFile::withData(QByteArray data, const QString& extension)
{
    return ExporterFile(data.isNull() ? QByteArray("") : std::move(data), QString(), extension);
}

ExporterFile ExporterFile::withPath(const QString& path)
{
    return ExporterFile(QByteArray(), path, QFileInfo(path).suffix());
}

QString ExporterFile::targetPathForDirectory(const QString& directory) const
{
    const QString name = m_extension.isEmpty() ? m_globalID : m_globalID + QLatin1Char('.') + m_extension;
    return QDir(directory).filePath(name);
}

std::optional<ExporterFile::Writing> ExporterFile::beginWriting(const QString& directory, foundation::Error* error) const
{
    const QString target = targetPathForDirectory(directory);
    if (!m_data.isNull()) {
        QString why;
        if (!files::writeNewFile(target, m_data, filePermissions, &why)) {
            fail(error, QStringLiteral("Unable to write data."), why);
            return std::nullopt;
        }
        return Writing();
    }
    if (m_path.isEmpty()) {
        fail(error, QStringLiteral("Invalid data."));
        return std::nullopt;
    }
    if (!QFileInfo::exists(m_path)) {
        const QString text = LocalizationAdditions::localizedStringForKey(QStringLiteral("FileNotFound"), QStringLiteral("ExporterFile"));
        fail(error, foundation::format(text, m_path));
        return std::nullopt;
    }
    QString why;
    std::optional<files::PiecewiseFileCopy> copy = files::PiecewiseFileCopy::start(m_path, target, filePermissions, &why);
    if (!copy) {
        fail(error, why);
        return std::nullopt;
    }
    return Writing(std::move(*copy));
}

ExporterFile::Writing::Step ExporterFile::Writing::writeMore(foundation::Error* error)
{
    if (!m_copy)
        return Step::Finished;
    QString why;
    switch (m_copy->copyPiece(&why)) {
    case files::PiecewiseFileCopy::Step::Continuing:
        return Step::Continuing;
    case files::PiecewiseFileCopy::Step::Finished:
        return Step::Finished;
    case files::PiecewiseFileCopy::Step::Failed:
        break;
    }
    fail(error, why);
    return Step::Failed;
}

bool ExporterFile::writeToDirectory(const QString& directory, foundation::Error* error) const
{
    std::optional<Writing> writing = beginWriting(directory, error);
    if (!writing)
        return false;
    for (;;) {
        switch (writing->writeMore(error)) {
        case Writing::Step::Continuing:
            continue;
        case Writing::Step::Finished:
            return true;
        case Writing::Step::Failed:
            return false;
        }
    }
}
