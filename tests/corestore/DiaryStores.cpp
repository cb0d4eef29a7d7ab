#include "DiaryStores.h"

#include "platform/objectstore/SqliteStore.h"
#include "platform/system/StandardLocations.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <sqlite3.h>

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

void damageTable(const QString& storeFile, const QString& table)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(storeFile.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        qFatal("cannot open %s", qPrintable(storeFile));
    sqlite3_stmt* statement = nullptr;
    qint64 rootPage = 0;
    qint64 pageSize = 0;
    if (sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_master WHERE name = ?", -1, &statement, nullptr) == SQLITE_OK) {
        const QByteArray name = table.toUtf8();
        sqlite3_bind_text(statement, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(statement) == SQLITE_ROW)
            rootPage = sqlite3_column_int64(statement, 0);
    }
    sqlite3_finalize(statement);
    if (sqlite3_prepare_v2(db, "PRAGMA page_size", -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW)
        pageSize = sqlite3_column_int64(statement, 0);
    sqlite3_finalize(statement);
    sqlite3_close(db);
    if (rootPage <= 1 || pageSize <= 0)
        qFatal("no table %s in %s", qPrintable(table), qPrintable(storeFile));

    QFile file(storeFile);
    if (!file.open(QIODevice::ReadWrite))
        qFatal("cannot write %s", qPrintable(storeFile));
    file.seek((rootPage - 1) * pageSize);
    file.write(QByteArray(int(pageSize), '\xA5'));
    // The file change counter (bytes 24 to 27 of the header): a connection that has the file
    // open drops what it read before.
    file.seek(24);
    QByteArray counter = file.read(4);
    counter[3] = char(counter.at(3) + 1);
    file.seek(24);
    file.write(counter);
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
