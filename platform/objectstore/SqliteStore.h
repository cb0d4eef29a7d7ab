#pragma once

#include "Model.h"
#include "Sqlite.h"

#include "platform/foundation/Error.h"

#include <QByteArray>
#include <QHash>
#include <QPair>
#include <QString>
#include <QVariantMap>

#include <memory>
#include <optional>

namespace store {

// One store file: its schema, its metadata and its connection.
class SqliteStore {
public:
    // Opens the file, or creates it with the model's schema and `metadata` when missing. An
    // existing file must hold data of this model.
    static std::unique_ptr<SqliteStore> open(const QString& path, std::shared_ptr<const Model> model, foundation::Error* error);
    // Creates a new file (none may exist at the path) with the schema, the identifier and the
    // metadata given. The caller may fill it before it is used.
    static std::unique_ptr<SqliteStore> create(const QString& path, std::shared_ptr<const Model> model, const QString& identifier,
                                               const QVariantMap& metadata, foundation::Error* error);

    // The metadata of a closed store file; nothing (with the error) when the file is missing or
    // is no store. Never creates a file.
    static std::optional<QVariantMap> readMetadata(const QString& path, foundation::Error* error);
    // Replaces the metadata of a closed store file, keeping the layer's own keys.
    static bool writeMetadata(const QString& path, const QVariantMap& metadata, foundation::Error* error);

    // The metadata row of an open connection, and the store's identifier.
    static std::optional<QVariantMap> readMetadata(sqlite::Connection& connection, QString* identifier, foundation::Error* error);
    // INSERT of one row of the entity: Z_PK, Z_ENT, its attributes, then its to-ones.
    static QString insertStatement(const Entity& entity);

    // The statements a save runs, their texts made once per entity: the insert above, the
    // delete of a row by its key, and the update of the columns that the key names (one
    // character per attribute, then per to-one, '1' for a column that is set).
    const QString& insertSql(const Entity& entity);
    const QString& deleteSql(const Entity& entity);
    const QString& updateSql(const Entity& entity, const QByteArray& changedColumns);

    ~SqliteStore();

    const QString& path() const { return m_path; }
    const QString& identifier() const { return m_identifier; }
    const Model& model() const { return *m_model; }
    sqlite::Connection& connection() { return *m_connection; }

    const QVariantMap& metadata() const { return m_metadata; }
    // Written through at once, in a transaction of its own.
    bool setMetadata(const QVariantMap& metadata, foundation::Error* error);
    // SQLite's quick check of the file's pages; false when it found damage (its findings go to
    // the error) or could not run.
    bool quickCheck(foundation::Error* error);

    // Reserves `count` new keys in the table of a root entity; the first one is returned. Runs
    // inside the caller's transaction.
    std::optional<qint64> allocatePrimaryKeys(const Entity& root, qint64 count, foundation::Error* error);

private:
    SqliteStore() = default;
    static bool createSchema(sqlite::Connection& connection, const Model& model, const QString& identifier, const QVariantMap& metadata,
                             foundation::Error* error);
    static bool writeMetadataRow(sqlite::Connection& connection, const QVariantMap& metadata, foundation::Error* error);
    bool checkEntityTable(foundation::Error* error);

    QString m_path;
    QString m_identifier;
    std::shared_ptr<const Model> m_model;
    std::unique_ptr<sqlite::Connection> m_connection;
    QVariantMap m_metadata;
    QHash<const Entity*, QString> m_insertSql;
    QHash<const Entity*, QString> m_deleteSql;
    QHash<QPair<const Entity*, QByteArray>, QString> m_updateSql;
};

// The layer's own errors.
namespace StoreError {
inline const QString domain = QStringLiteral("ObjectStore");
enum Code : int {
    ValidationMultipleErrors = 1560,
    ValidationMissingMandatoryProperty = 1570,
    ValidationRelationshipDeniedDelete = 1600,
    StoreOpen = 134080,
    IncompatibleModel = 134100,
    Migration = 134110,
    MigrationMissingMapping = 134140,
    NoStore = 134060,
    InvalidFetch = 134061,
};
foundation::Error make(Code code, const QString& description, QVariantMap userInfo = {});
} // namespace StoreError

} // namespace store
