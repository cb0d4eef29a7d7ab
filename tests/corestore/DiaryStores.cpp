#include "DiaryStores.h"

#include "platform/objectstore/SqliteStore.h"
#include "platform/system/StandardLocations.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

namespace diarytest {

void writeStore(const QString& directory, const QString& version, const std::function<void(store::Context&)>& fill, const QVariantMap& extraMetadata,
                const std::optional<QString>& stampedVersion)
{
    QDir().mkpath(directory);
    const QString file = CoreDatabase::storeURLForDirectoryPath(directory);
    auto coordinator = std::make_shared<store::Coordinator>(DatabaseModelInfo::diary()->modelForVersionName(version));
    store::SqliteStore* storeFile = coordinator->addSqliteStore(file);
    if (!storeFile)
        qFatal("cannot write a store of version %s", qPrintable(version));
    {
        store::Context context(coordinator);
        if (fill)
            fill(context);
        if (!context.save())
            qFatal("cannot fill a store of version %s", qPrintable(version));
    }
    QVariantMap metadata = coordinator->metadataForStore(storeFile);
    metadata.insert(store::MetadataKey::ModelVersionName, stampedVersion.value_or(version));
    for (auto it = extraMetadata.cbegin(); it != extraMetadata.cend(); ++it)
        metadata.insert(it.key(), it.value());
    coordinator->setMetadata(metadata, storeFile);
    coordinator->removeStore(storeFile);
}

QByteArray fileHash(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1);
}

QStringList temporaryFiles()
{
    return QDir(sys::StandardLocations::temporaryDirectory()).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace diarytest
