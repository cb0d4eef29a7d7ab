#pragma once

#include "MappingModel.h"
#include "Model.h"
#include "ObjectID.h"

#include "platform/foundation/Error.h"

#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace store {

class SqliteStore;
namespace sqlite {
class Connection;
}

// Moves a store file of one model version into a new file of another, entity mapping by entity
// mapping. Rows keep their keys and the store keeps its identifier, so object addresses stay
// valid. The source file is only read.
class MigrationManager {
public:
    // Completes the mapping model (entities, attributes and relationships of the same name map
    // to each other) and checks it against both models. Null, with the reason, when it does not
    // fit them.
    static std::unique_ptr<MigrationManager> create(std::shared_ptr<const Model> source, std::shared_ptr<const Model> destination,
                                                    const MappingModel& mapping, QString* errorText = nullptr);

    const Model& sourceModel() const { return *m_source; }
    const Model& destinationModel() const { return *m_destination; }
    const QList<EntityMapping>& entityMappings() const { return m_entityMappings; }

    // Writes a new store at the destination path. On failure nothing is left there.
    bool migrateStore(const QString& sourcePath, const QString& destinationPath, foundation::Error* error = nullptr);

    // The entity mapping that the relationship look-up answers for.
    bool setCurrentEntityMapping(const QString& name);
    const EntityMapping* currentEntityMapping() const { return m_current; }

    // For the source instances of one relationship of the current entity mapping's source
    // entity: the destination instances this migration made for them, in source order, one per
    // source instance that has one. Nothing when no property mapping of the current entity
    // mapping looks this relationship up. Raises foundation::Exception named
    // "NSInvalidArgumentException" when the mapping is ambiguous or names unknown relationships.
    std::optional<QList<ObjectID>> destinationInstancesForSourceRelationshipNamed(const QString& name, const QList<ObjectID>& sourceInstances) const;
    // The destination instances one entity mapping made for the source instances.
    QList<ObjectID> destinationInstancesForEntityMappingNamed(const QString& name, const QList<ObjectID>& sourceInstances) const;

private:
    MigrationManager() = default;
    bool complete(const MappingModel& mapping, QString* errorText);
    bool migrateEntity(const EntityMapping& mapping, sqlite::Connection& source, SqliteStore& destination, foundation::Error* error);
    bool migrateJoinRows(const EntityMapping& mapping, sqlite::Connection& source, SqliteStore& destination, foundation::Error* error);
    bool recordInstances(const EntityMapping& mapping, sqlite::Connection& source, foundation::Error* error);
    bool finishKeyCounters(sqlite::Connection& source, SqliteStore& destination, foundation::Error* error);
    QString sourceRowFilter(const EntityMapping& mapping, QVariantList& bindings, QString& joins, foundation::Error* error) const;
    const EntityMapping* entityMapping(const QString& name) const;

    std::shared_ptr<const Model> m_source;
    std::shared_ptr<const Model> m_destination;
    QList<EntityMapping> m_entityMappings;
    const EntityMapping* m_current = nullptr;
    QString m_storeIdentifier;
    // Per entity mapping: source key -> destination key of every instance it made.
    QHash<QString, QHash<qint64, qint64>> m_instances;
};

} // namespace store
