#include "DatabaseStoreMigration.h"

#include "platform/foundation/Description.h"
#include "platform/objectstore/MigrationManager.h"
#include "platform/objectstore/SqliteStore.h"

#include <QFile>

DatabaseStoreMigration::DatabaseStoreMigration(std::shared_ptr<DatabaseModelInfo> modelInfo)
    : m_databaseModelInfo(std::move(modelInfo))
{
}

void DatabaseStoreMigration::removeDestination(const QString& path) const
{
    if (QFile::exists(path) && !QFile::remove(path))
        error(QStringLiteral("error removing destination store at path %@"), path);
}

bool DatabaseStoreMigration::convertFromVersion(const QString& sourceVersion, const QString& sourcePath, const QString& targetVersion,
                                                const QString& destinationPath)
{
    info(foundation::format(QStringLiteral("convert from version %@ to version %@ ..."), sourceVersion, targetVersion));
    const auto sourceModel = m_databaseModelInfo->modelForVersionName(sourceVersion);
    const auto targetModel = sourceModel ? m_databaseModelInfo->modelForVersionName(targetVersion) : nullptr;
    if (!sourceModel || !targetModel) {
        log(QStringLiteral("unable to find model for version %@"), sourceModel ? targetVersion : sourceVersion);
        return false;
    }
    const std::optional<store::MappingModel> mapping = store::MappingModel::find(m_databaseModelInfo->mappingFolder(), sourceVersion, targetVersion);
    if (!mapping) {
        log(QStringLiteral("unable to find mapping model"));
        return false;
    }
    QString reason;
    const std::unique_ptr<store::MigrationManager> manager = store::MigrationManager::create(sourceModel, targetModel, *mapping, &reason);
    if (!manager) {
        log(QStringLiteral("unable to create migration manager"));
        log(QStringLiteral("%@"), reason);
        return false;
    }

    foundation::Error failure;
    if (!manager->migrateStore(sourcePath, destinationPath, &failure)) {
        const QVariantMap& userInfo = failure.userInfo();
        log(QStringLiteral("migration error: %@ [%@]"), failure, userInfo.isEmpty() ? QStringLiteral("no user info") : foundation::describe(userInfo));
        const QList<foundation::Error> detailed = failure.errorsForKey(foundation::ErrorKey::DetailedErrors);
        if (!detailed.isEmpty()) {
            log(QStringLiteral("%d detailed errors during migration:"), detailed.size());
            for (qsizetype i = 0; i < detailed.size(); ++i) {
                log(QStringLiteral("error %i: %@"), i + 1, detailed.at(i));
                if (!detailed.at(i).userInfo().isEmpty())
                    log(QStringLiteral("error %i details: %@"), i + 1, foundation::describe(detailed.at(i).userInfo()));
            }
        }
        return false;
    }

    foundation::Error metadataError;
    std::optional<QVariantMap> metadata = store::SqliteStore::readMetadata(destinationPath, &metadataError);
    if (!metadata) {
        log(QStringLiteral("error getting destination store metadata: %@"), metadataError);
        removeDestination(destinationPath);
        return false;
    }
    metadata->insert(store::MetadataKey::ModelVersionName, targetVersion);
    if (!store::SqliteStore::writeMetadata(destinationPath, *metadata, &metadataError)) {
        log(QStringLiteral("error setting destination store metadata: %@"), metadataError);
        removeDestination(destinationPath);
        return false;
    }
    info(foundation::format(QStringLiteral("converted from version %@ to version %@"), sourceVersion, targetVersion));
    return true;
}
