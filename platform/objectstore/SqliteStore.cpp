#include "SqliteStore.h"

#include "StoreCheck.h"

#include "platform/foundation/PropertyList.h"

#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <sqlite3.h>

namespace store {

foundation::Error StoreError::make(Code code, const QString& description, QVariantMap userInfo)
{
    userInfo.insert(foundation::ErrorKey::LocalizedDescription, description);
    return foundation::Error(domain, code, std::move(userInfo));
}

namespace {

using sqlite::quotedIdentifier;

QVariantMap withReservedKeys(QVariantMap metadata, const QVariantMap& current)
{
    for (const QString& key : {MetadataKey::StoreUUID, MetadataKey::StoreModelHash}) {
        if (!metadata.contains(key) && current.contains(key))
            metadata.insert(key, current.value(key));
    }
    return metadata;
}

} // namespace

SqliteStore::~SqliteStore() = default;

QString SqliteStore::insertStatement(const Entity& entity)
{
    QStringList columns{QStringLiteral("Z_PK"), QStringLiteral("Z_ENT")};
    for (const Attribute* attribute : entity.attributes())
        columns.append(quotedIdentifier(attribute->column));
    for (const Relationship* relationship : entity.relationships()) {
        if (!relationship->toMany)
            columns.append(quotedIdentifier(relationship->column));
    }
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks.append(QStringLiteral("?"));
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(quotedIdentifier(entity.table().name), columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
}

const QString& SqliteStore::insertSql(const Entity& entity)
{
    auto found = m_insertSql.find(&entity);
    if (found == m_insertSql.end())
        found = m_insertSql.insert(&entity, insertStatement(entity));
    return *found;
}

const QString& SqliteStore::deleteSql(const Entity& entity)
{
    auto found = m_deleteSql.find(&entity);
    if (found == m_deleteSql.end())
        found = m_deleteSql.insert(&entity, QStringLiteral("DELETE FROM %1 WHERE Z_PK = ?").arg(quotedIdentifier(entity.table().name)));
    return *found;
}

const QString& SqliteStore::updateSql(const Entity& entity, const QByteArray& changedColumns)
{
    const QPair<const Entity*, QByteArray> key(&entity, changedColumns);
    auto found = m_updateSql.find(key);
    if (found != m_updateSql.end())
        return *found;
    QStringList assignments;
    qsizetype column = 0;
    for (const Attribute* attribute : entity.attributes()) {
        if (changedColumns.at(column++) == '1')
            assignments.append(quotedIdentifier(attribute->column) + QStringLiteral(" = ?"));
    }
    for (const Relationship* relationship : entity.relationships()) {
        if (relationship->toMany)
            continue;
        if (changedColumns.at(column++) == '1')
            assignments.append(quotedIdentifier(relationship->column) + QStringLiteral(" = ?"));
    }
    return *m_updateSql.insert(key, QStringLiteral("UPDATE %1 SET %2 WHERE Z_PK = ?").arg(quotedIdentifier(entity.table().name), assignments.join(QStringLiteral(", "))));
}

bool SqliteStore::createSchema(sqlite::Connection& connection, const Model& model, const QString& identifier, const QVariantMap& metadata,
                               foundation::Error* error)
{
    QStringList statements{
        QStringLiteral("CREATE TABLE Z_PRIMARYKEY (Z_ENT INTEGER PRIMARY KEY, Z_NAME VARCHAR, Z_SUPER INTEGER, Z_MAX INTEGER)"),
        QStringLiteral("CREATE TABLE Z_METADATA (Z_VERSION INTEGER PRIMARY KEY, Z_UUID VARCHAR(255), Z_PLIST BLOB)")};
    for (const TableLayout* table : model.tables()) {
        QStringList columns{QStringLiteral("Z_PK INTEGER PRIMARY KEY"), QStringLiteral("Z_ENT INTEGER")};
        for (qsizetype i = 0; i < table->columns.size(); ++i)
            columns.append(quotedIdentifier(table->columns.at(i)) + QLatin1Char(' ') + table->columnTypes.at(i));
        statements.append(QStringLiteral("CREATE TABLE %1 (%2)").arg(quotedIdentifier(table->name), columns.join(QStringLiteral(", "))));
        if (!table->root->subentities().isEmpty())
            statements.append(QStringLiteral("CREATE INDEX %1 ON %2 (Z_ENT)").arg(quotedIdentifier(table->name + QStringLiteral("_Z_ENT_INDEX")), quotedIdentifier(table->name)));
        for (const QString& column : table->indexedColumns)
            statements.append(QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
                                  .arg(quotedIdentifier(table->name + QLatin1Char('_') + column + QStringLiteral("_INDEX")),
                                       quotedIdentifier(table->name), quotedIdentifier(column)));
    }
    for (const JoinTable* join : model.joinTables()) {
        statements.append(QStringLiteral("CREATE TABLE %1 (Z_SOURCE INTEGER, Z_TARGET INTEGER, PRIMARY KEY (Z_SOURCE, Z_TARGET))").arg(quotedIdentifier(join->name)));
        statements.append(QStringLiteral("CREATE INDEX %1 ON %2 (Z_TARGET)").arg(quotedIdentifier(join->name + QStringLiteral("_Z_TARGET_INDEX")), quotedIdentifier(join->name)));
    }
    for (const QString& statement : std::as_const(statements)) {
        if (!connection.exec(statement, error))
            return false;
    }
    for (const Entity* entity : model.entities()) {
        const Entity* parent = entity->superentity();
        if (!connection.run(QStringLiteral("INSERT INTO Z_PRIMARYKEY (Z_ENT, Z_NAME, Z_SUPER, Z_MAX) VALUES (?, ?, ?, 0)"),
                            {entity->number(), entity->name(), parent ? parent->number() : 0}, error))
            return false;
    }
    QVariantMap stamped = metadata;
    stamped.insert(MetadataKey::StoreUUID, identifier);
    stamped.insert(MetadataKey::StoreModelHash, model.versionHash());
    return connection.run(QStringLiteral("INSERT INTO Z_METADATA (Z_VERSION, Z_UUID, Z_PLIST) VALUES (1, ?, ?)"),
                          {identifier, foundation::PropertyList::writeXml(stamped)}, error);
}

std::optional<QVariantMap> SqliteStore::readMetadata(sqlite::Connection& connection, QString* identifier, foundation::Error* error)
{
    sqlite::Statement statement = connection.prepare(QStringLiteral("SELECT Z_UUID, Z_PLIST FROM Z_METADATA WHERE Z_VERSION = 1"), error);
    if (!statement.isValid())
        return std::nullopt;
    if (statement.step() != SQLITE_ROW) {
        if (error)
            *error = connection.lastError(QStringLiteral("the store has no metadata"));
        return std::nullopt;
    }
    QString reason;
    const std::optional<QVariant> plist = foundation::PropertyList::read(statement.blob(1), &reason);
    if (!plist || plist->metaType() != QMetaType::fromType<QVariantMap>()) {
        if (error)
            *error = StoreError::make(StoreError::StoreOpen, QStringLiteral("unreadable store metadata: %1").arg(reason));
        return std::nullopt;
    }
    if (identifier)
        *identifier = statement.text(0);
    return plist->toMap();
}

bool SqliteStore::writeMetadataRow(sqlite::Connection& connection, const QVariantMap& metadata, foundation::Error* error)
{
    return connection.run(QStringLiteral("UPDATE Z_METADATA SET Z_PLIST = ? WHERE Z_VERSION = 1"), {foundation::PropertyList::writeXml(metadata)}, error);
}

std::unique_ptr<SqliteStore> SqliteStore::create(const QString& path, std::shared_ptr<const Model> model, const QString& identifier,
                                                 const QVariantMap& metadata, foundation::Error* error)
{
    if (QFileInfo::exists(path)) {
        if (error)
            *error = StoreError::make(StoreError::StoreOpen, QStringLiteral("a file already exists at %1").arg(path));
        return nullptr;
    }
    std::unique_ptr<SqliteStore> store(new SqliteStore);
    store->m_path = path;
    store->m_identifier = identifier;
    store->m_model = std::move(model);
    store->m_connection = sqlite::Connection::open(path, sqlite::Connection::Mode::ReadWriteCreate, error);
    bool created = false;
    if (store->m_connection) {
        sqlite::Transaction transaction(*store->m_connection);
        created = transaction.begin(error) && createSchema(*store->m_connection, *store->m_model, identifier, metadata, error)
            && transaction.commit(error);
    }
    if (!created) {
        store->m_connection.reset();
        QFile::remove(path);
        return nullptr;
    }
    store->m_metadata = metadata;
    store->m_metadata.insert(MetadataKey::StoreUUID, identifier);
    store->m_metadata.insert(MetadataKey::StoreModelHash, store->m_model->versionHash());
    return store;
}

std::unique_ptr<SqliteStore> SqliteStore::open(const QString& path, std::shared_ptr<const Model> model, foundation::Error* error)
{
    if (!QFileInfo::exists(path))
        return create(path, std::move(model), QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(), {}, error);

    std::unique_ptr<SqliteStore> store(new SqliteStore);
    store->m_path = path;
    store->m_model = std::move(model);
    store->m_connection = sqlite::Connection::open(path, sqlite::Connection::Mode::ReadWrite, error);
    if (!store->m_connection)
        return nullptr;
    std::optional<QVariantMap> metadata = readMetadata(*store->m_connection, &store->m_identifier, error);
    if (!metadata)
        return nullptr;
    if (!store->m_model->isCompatibleWithStoreMetadata(*metadata)) {
        if (error)
            *error = StoreError::make(StoreError::IncompatibleModel, QStringLiteral("The model used to open the store is incompatible with the one used to create the store."),
                                      {{foundation::ErrorKey::FilePath, path}});
        return nullptr;
    }
    store->m_metadata = *metadata;
    if (!store->checkEntityTable(error))
        return nullptr;
    return store;
}

bool SqliteStore::quickCheck(foundation::Error* error)
{
    return StoreCheck::quickCheck(*m_connection, error);
}

bool SqliteStore::checkEntityTable(foundation::Error* error)
{
    sqlite::Statement statement = m_connection->prepare(QStringLiteral("SELECT Z_ENT, Z_NAME FROM Z_PRIMARYKEY"), error);
    if (!statement.isValid())
        return false;
    qsizetype rows = 0;
    while (statement.step() == SQLITE_ROW) {
        ++rows;
        const Entity* entity = m_model->entity(statement.text(1));
        if (!entity || entity->number() != int(statement.int64(0)))
            break;
    }
    if (rows == m_model->entities().size())
        return true;
    if (error)
        *error = StoreError::make(StoreError::IncompatibleModel, QStringLiteral("the entities recorded in the store do not match the model"),
                                  {{foundation::ErrorKey::FilePath, m_path}});
    return false;
}

bool SqliteStore::setMetadata(const QVariantMap& metadata, foundation::Error* error)
{
    const QVariantMap merged = withReservedKeys(metadata, m_metadata);
    sqlite::Transaction transaction(*m_connection);
    if (!transaction.begin(error) || !writeMetadataRow(*m_connection, merged, error) || !transaction.commit(error))
        return false;
    m_metadata = merged;
    return true;
}

std::optional<qint64> SqliteStore::allocatePrimaryKeys(const Entity& root, qint64 count, foundation::Error* error)
{
    sqlite::Statement select = m_connection->prepare(QStringLiteral("SELECT Z_MAX FROM Z_PRIMARYKEY WHERE Z_ENT = ?"), error);
    if (!select.isValid())
        return std::nullopt;
    select.bind(1, root.number());
    if (select.step() != SQLITE_ROW) {
        if (error)
            *error = m_connection->lastError(QStringLiteral("no key counter for %1").arg(root.name()));
        return std::nullopt;
    }
    const qint64 first = select.int64(0) + 1;
    select.reset();
    if (!m_connection->run(QStringLiteral("UPDATE Z_PRIMARYKEY SET Z_MAX = ? WHERE Z_ENT = ?"), {first + count - 1, root.number()}, error))
        return std::nullopt;
    return first;
}

std::optional<QVariantMap> SqliteStore::readMetadata(const QString& path, foundation::Error* error)
{
    if (!QFileInfo(path).isFile()) {
        if (error)
            *error = StoreError::make(StoreError::StoreOpen, QStringLiteral("no store file at %1").arg(path), {{foundation::ErrorKey::FilePath, path}});
        return std::nullopt;
    }
    const std::unique_ptr<sqlite::Connection> connection = sqlite::Connection::open(path, sqlite::Connection::Mode::ReadWrite, error);
    if (!connection)
        return std::nullopt;
    return readMetadata(*connection, nullptr, error);
}

bool SqliteStore::writeMetadata(const QString& path, const QVariantMap& metadata, foundation::Error* error)
{
    if (!QFileInfo(path).isFile()) {
        if (error)
            *error = StoreError::make(StoreError::StoreOpen, QStringLiteral("no store file at %1").arg(path), {{foundation::ErrorKey::FilePath, path}});
        return false;
    }
    const std::unique_ptr<sqlite::Connection> connection = sqlite::Connection::open(path, sqlite::Connection::Mode::ReadWrite, error);
    if (!connection)
        return false;
    sqlite::Transaction transaction(*connection);
    if (!transaction.begin(error))
        return false;
    const std::optional<QVariantMap> current = readMetadata(*connection, nullptr, error);
    return current && writeMetadataRow(*connection, withReservedKeys(metadata, *current), error) && transaction.commit(error);
}

} // namespace store
