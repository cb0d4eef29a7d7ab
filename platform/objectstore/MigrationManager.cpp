#include "MigrationManager.h"

#include "SqlTranslator.h"
#include "Sqlite.h"
#include "SqliteStore.h"

#include "platform/foundation/Exception.h"

#include <QFile>

#include <sqlite3.h>

namespace store {
namespace {

using sqlite::quotedIdentifier;

[[noreturn]] void raiseInvalidArgument(const QString& reason)
{
    throw foundation::Exception(QStringLiteral("NSInvalidArgumentException"), reason);
}

bool isLookup(const ValueExpression& expression)
{
    return expression.kind == ValueExpression::Kind::Function && expression.function == MappingModel::lookupFunction
        && expression.arguments.size() == 2 && expression.arguments.at(0).kind == ValueExpression::Kind::Constant;
}

QString selectColumns(const TableLayout& table)
{
    QString columns = QStringLiteral("t0.Z_PK, t0.Z_ENT");
    for (const QString& column : table.columns)
        columns += QStringLiteral(", t0.") + quotedIdentifier(column);
    return columns;
}

const PropertyMapping* findProperty(const QList<PropertyMapping>& mappings, const QString& name)
{
    for (const PropertyMapping& mapping : mappings) {
        if (mapping.name == name)
            return &mapping;
    }
    return nullptr;
}

} // namespace

std::unique_ptr<MigrationManager> MigrationManager::create(std::shared_ptr<const Model> source, std::shared_ptr<const Model> destination,
                                                           const MappingModel& mapping, QString* errorText)
{
    std::unique_ptr<MigrationManager> manager(new MigrationManager);
    manager->m_source = std::move(source);
    manager->m_destination = std::move(destination);
    if (!manager->m_source || !manager->m_destination || !manager->complete(mapping, errorText))
        return nullptr;
    return manager;
}

bool MigrationManager::complete(const MappingModel& mapping, QString* errorText)
{
    const auto fail = [errorText](const QString& reason) {
        if (errorText)
            *errorText = reason;
        return false;
    };
    QSet<QString> mappedDestinations;
    QList<EntityMapping> mappings = mapping.entityMappings();
    for (const Entity* entity : m_destination->entities()) {
        const bool explicitlyMapped = std::any_of(mappings.cbegin(), mappings.cend(), [&](const EntityMapping& m) { return m.destinationEntity == entity->name(); });
        if (!explicitlyMapped && !entity->isAbstract()) {
            const Entity* same = m_source->entity(entity->name());
            if (same && !same->isAbstract())
                mappings.append(EntityMapping{entity->name() + QStringLiteral("To") + entity->name(), entity->name(), entity->name(), {}, {}, {}});
        }
    }
    for (EntityMapping& entityMapping : mappings) {
        const Entity* destinationEntity = m_destination->entity(entityMapping.destinationEntity);
        const Entity* sourceEntity = entityMapping.sourceEntity.isEmpty() ? nullptr : m_source->entity(entityMapping.sourceEntity);
        if (!destinationEntity || destinationEntity->isAbstract())
            return fail(QStringLiteral("entity mapping %1 names no concrete destination entity").arg(entityMapping.name));
        if (!entityMapping.sourceEntity.isEmpty() && (!sourceEntity || sourceEntity->isAbstract()))
            return fail(QStringLiteral("entity mapping %1 names no concrete source entity").arg(entityMapping.name));
        for (const PropertyMapping& property : std::as_const(entityMapping.attributeMappings)) {
            const QString key = property.value.sourceKey();
            if (!destinationEntity->attribute(property.name) || property.value.kind == ValueExpression::Kind::Function
                || (property.value.kind == ValueExpression::Kind::KeyPath && (!sourceEntity || !sourceEntity->attribute(key))))
                return fail(QStringLiteral("attribute mapping %1 of %2 does not fit the models").arg(property.name, entityMapping.name));
        }
        for (const PropertyMapping& property : std::as_const(entityMapping.relationshipMappings)) {
            const Relationship* relationship = destinationEntity->relationship(property.name);
            const bool fits = relationship && (property.value.kind == ValueExpression::Kind::None || isLookup(property.value));
            if (!fits)
                return fail(QStringLiteral("relationship mapping %1 of %2 does not fit the models").arg(property.name, entityMapping.name));
        }
        for (const Attribute* attribute : destinationEntity->attributes()) {
            if (findProperty(entityMapping.attributeMappings, attribute->name))
                continue;
            const bool copied = sourceEntity && sourceEntity->attribute(attribute->name);
            entityMapping.attributeMappings.append(PropertyMapping{
                attribute->name, copied ? ValueExpression::sourceKeyPath(attribute->name) : ValueExpression::constantValue(attribute->defaultValue)});
        }
        for (const Relationship* relationship : destinationEntity->relationships()) {
            if (findProperty(entityMapping.relationshipMappings, relationship->name))
                continue;
            const bool copied = sourceEntity && sourceEntity->relationship(relationship->name);
            entityMapping.relationshipMappings.append(
                PropertyMapping{relationship->name, copied ? ValueExpression::relationshipLookup(relationship->name) : ValueExpression()});
        }
        if (mappedDestinations.contains(entityMapping.name))
            return fail(QStringLiteral("two entity mappings are named %1").arg(entityMapping.name));
        mappedDestinations.insert(entityMapping.name);
    }
    m_entityMappings = mappings;
    return true;
}

const EntityMapping* MigrationManager::entityMapping(const QString& name) const
{
    for (const EntityMapping& mapping : m_entityMappings) {
        if (mapping.name == name)
            return &mapping;
    }
    return nullptr;
}

bool MigrationManager::setCurrentEntityMapping(const QString& name)
{
    m_current = entityMapping(name);
    return m_current != nullptr;
}

QList<ObjectID> MigrationManager::destinationInstancesForEntityMappingNamed(const QString& name, const QList<ObjectID>& sourceInstances) const
{
    QList<ObjectID> result;
    const EntityMapping* mapping = entityMapping(name);
    if (!mapping)
        return result;
    const Entity* destination = m_destination->entity(mapping->destinationEntity);
    const QHash<qint64, qint64> made = m_instances.value(name);
    for (const ObjectID& source : sourceInstances) {
        const auto it = made.constFind(source.primaryKey());
        if (it != made.cend())
            result.append(ObjectID::permanent(destination, *it, m_storeIdentifier));
    }
    return result;
}

std::optional<QList<ObjectID>> MigrationManager::destinationInstancesForSourceRelationshipNamed(const QString& name,
                                                                                               const QList<ObjectID>& sourceInstances) const
{
    const QString mappingName = m_current ? m_current->name : QString();
    if (name.isEmpty())
        raiseInvalidArgument(QStringLiteral("Property mapping in %1 missing required source relationship name argument to "
                                            "destinationInstancesForSourceRelationshipNamed:sourceInstances:")
                                 .arg(mappingName));
    const Entity* sourceEntity = m_current ? m_source->entity(m_current->sourceEntity) : nullptr;
    const Relationship* sourceRelationship = sourceEntity ? sourceEntity->relationship(name) : nullptr;
    if (!sourceRelationship)
        raiseInvalidArgument(QStringLiteral("Can't find relationship for name (%1) for entity (%2) in source model.")
                                 .arg(name, m_current ? m_current->sourceEntity : QString()));

    const PropertyMapping* propertyMapping = nullptr;
    for (const PropertyMapping& candidate : m_current->relationshipMappings) {
        if (!isLookup(candidate.value) || candidate.value.arguments.at(0).constant.toString() != name)
            continue;
        if (propertyMapping)
            raiseInvalidArgument(QStringLiteral("More than one property mapping (%1, %2) in %3 calls destinationInstancesForSourceRelationshipNamed:"
                                                "sourceInstances: with the same source relationship name %4, can't determine the correct "
                                                "destination relationship")
                                     .arg(propertyMapping->name, candidate.name, mappingName, name));
        propertyMapping = &candidate;
    }
    if (!propertyMapping)
        return std::nullopt;

    const Entity* destinationEntity = m_destination->entity(m_current->destinationEntity);
    const Relationship* destinationRelationship = destinationEntity->relationship(propertyMapping->name);
    if (!destinationRelationship)
        raiseInvalidArgument(QStringLiteral("Can't find relationship for name (%1) for entity (%2) in destination model.")
                                 .arg(propertyMapping->name, destinationEntity->name()));

    QList<const EntityMapping*> candidates;
    for (const EntityMapping& mapping : m_entityMappings) {
        const Entity* from = m_source->entity(mapping.sourceEntity);
        const Entity* to = m_destination->entity(mapping.destinationEntity);
        if (from && to && from->isKindOf(sourceRelationship->destination) && to->isKindOf(destinationRelationship->destination))
            candidates.append(&mapping);
    }
    QList<ObjectID> result;
    for (const ObjectID& source : sourceInstances) {
        std::optional<ObjectID> found;
        for (const EntityMapping* candidate : std::as_const(candidates)) {
            const QList<ObjectID> made = destinationInstancesForEntityMappingNamed(candidate->name, {source});
            if (made.isEmpty())
                continue;
            if (made.size() > 1 || found)
                raiseInvalidArgument(QStringLiteral("More than one destination instance found for source instance of type (%1) for relationship mapping (%2).")
                                         .arg(candidate->sourceEntity, propertyMapping->name));
            found = made.first();
        }
        if (found)
            result.append(*found);
    }
    return result;
}

QString MigrationManager::sourceRowFilter(const EntityMapping& mapping, QVariantList& bindings, QString& joins, foundation::Error* error) const
{
    const Entity* sourceEntity = m_source->entity(mapping.sourceEntity);
    QString sql = QStringLiteral("t0.Z_ENT = %1").arg(sourceEntity->number());
    if (mapping.filter.isEmpty())
        return sql;
    QString reason;
    const std::optional<Predicate> filter = Predicate::tryParse(mapping.filter, {}, &reason);
    SqlTranslator translator(*sourceEntity);
    const SqlTranslator::Result translated = filter ? translator.translate(*filter) : SqlTranslator::Result{};
    if (!filter || translated.status != SqlTranslator::Status::Translated) {
        if (error)
            *error = StoreError::make(StoreError::Migration, QStringLiteral("the filter of %1 cannot be applied: %2").arg(mapping.name, filter ? translated.error : reason));
        return {};
    }
    bindings = translated.bindings;
    joins = translator.joins();
    return sql + QStringLiteral(" AND (%1)").arg(translated.sql);
}

bool MigrationManager::recordInstances(const EntityMapping& mapping, sqlite::Connection& source, foundation::Error* error)
{
    QHash<qint64, qint64>& made = m_instances[mapping.name];
    if (mapping.sourceEntity.isEmpty())
        return true;
    QVariantList bindings;
    QString joins;
    const QString filter = sourceRowFilter(mapping, bindings, joins, error);
    if (filter.isEmpty())
        return false;
    const Entity* sourceEntity = m_source->entity(mapping.sourceEntity);
    const QString sql = QStringLiteral("SELECT t0.Z_PK FROM %1 t0 %2 WHERE %3").arg(quotedIdentifier(sourceEntity->table().name), joins, filter);
    sqlite::Statement statement = source.prepareOnce(sql, error);
    if (!statement.isValid())
        return false;
    statement.bindAll(bindings);
    int result = SQLITE_ROW;
    while ((result = statement.step()) == SQLITE_ROW)
        made.insert(statement.int64(0), statement.int64(0));
    if (result == SQLITE_DONE)
        return true;
    if (error)
        *error = source.lastError(QStringLiteral("unable to read %1").arg(mapping.sourceEntity));
    return false;
}

bool MigrationManager::migrateEntity(const EntityMapping& mapping, sqlite::Connection& source, SqliteStore& destination, foundation::Error* error)
{
    if (mapping.sourceEntity.isEmpty())
        return true;
    setCurrentEntityMapping(mapping.name);
    const Entity* sourceEntity = m_source->entity(mapping.sourceEntity);
    const Entity* destinationEntity = m_destination->entity(mapping.destinationEntity);
    QVariantList bindings;
    QString joins;
    const QString filter = sourceRowFilter(mapping, bindings, joins, error);
    if (filter.isEmpty())
        return false;
    const QString sql = QStringLiteral("SELECT %1 FROM %2 t0 %3 WHERE %4")
                            .arg(selectColumns(sourceEntity->table()), quotedIdentifier(sourceEntity->table().name), joins, filter);
    sqlite::Statement rows = source.prepareOnce(sql, error);
    if (!rows.isValid())
        return false;
    rows.bindAll(bindings);
    const QString insert = SqliteStore::insertStatement(*destinationEntity);
    const QHash<qint64, qint64>& made = m_instances[mapping.name];
    int result = SQLITE_ROW;
    while ((result = rows.step()) == SQLITE_ROW) {
        const qint64 key = rows.int64(0);
        QVariantList values{made.value(key), destinationEntity->number()};
        for (const Attribute* attribute : destinationEntity->attributes()) {
            const ValueExpression& expression = findProperty(mapping.attributeMappings, attribute->name)->value;
            QVariant value;
            if (expression.kind == ValueExpression::Kind::KeyPath) {
                const Attribute* from = sourceEntity->attribute(expression.sourceKey());
                value = rows.value(2 + sourceEntity->attributeColumns().at(from->slot), from->type);
            } else if (expression.kind == ValueExpression::Kind::Constant) {
                value = expression.constant;
            }
            values.append(coercedValue(value, attribute->type));
        }
        for (const Relationship* relationship : destinationEntity->relationships()) {
            if (relationship->toMany)
                continue;
            const ValueExpression& expression = findProperty(mapping.relationshipMappings, relationship->name)->value;
            QVariant target;
            const Relationship* from = isLookup(expression) ? sourceEntity->relationship(expression.arguments.at(1).sourceKey()) : nullptr;
            if (from && !from->toMany) {
                const int column = 2 + sourceEntity->toOneColumns().at(from->slot);
                QList<ObjectID> sources;
                if (!rows.isNull(column))
                    sources.append(ObjectID::permanent(from->destination, rows.int64(column), m_storeIdentifier));
                const auto found = destinationInstancesForSourceRelationshipNamed(expression.arguments.at(0).constant.toString(), sources);
                if (found && !found->isEmpty())
                    target = found->first().primaryKey();
            }
            values.append(target);
        }
        if (!destination.connection().run(insert, values, error))
            return false;
    }
    if (result == SQLITE_DONE)
        return true;
    if (error)
        *error = source.lastError(QStringLiteral("unable to read %1").arg(mapping.sourceEntity));
    return false;
}

bool MigrationManager::migrateJoinRows(const EntityMapping& mapping, sqlite::Connection& source, SqliteStore& destination, foundation::Error* error)
{
    if (mapping.sourceEntity.isEmpty())
        return true;
    setCurrentEntityMapping(mapping.name);
    const Entity* sourceEntity = m_source->entity(mapping.sourceEntity);
    const Entity* destinationEntity = m_destination->entity(mapping.destinationEntity);
    const QHash<qint64, qint64>& made = m_instances[mapping.name];
    for (const Relationship* relationship : destinationEntity->relationships()) {
        if (!relationship->isManyToMany() || relationship->joinTable->sourceSide != relationship)
            continue;
        const ValueExpression& expression = findProperty(mapping.relationshipMappings, relationship->name)->value;
        const Relationship* from = isLookup(expression) ? sourceEntity->relationship(expression.arguments.at(1).sourceKey()) : nullptr;
        if (!from || !from->isManyToMany())
            continue;
        const bool ownerIsSource = from->joinTable->sourceSide == from;
        const QString sql = QStringLiteral("SELECT %1, %2 FROM %3 ORDER BY 1, 2")
                                .arg(ownerIsSource ? QStringLiteral("Z_SOURCE") : QStringLiteral("Z_TARGET"),
                                     ownerIsSource ? QStringLiteral("Z_TARGET") : QStringLiteral("Z_SOURCE"), quotedIdentifier(from->joinTable->name));
        sqlite::Statement rows = source.prepareOnce(sql, error);
        if (!rows.isValid())
            return false;
        const QString insert = QStringLiteral("INSERT OR IGNORE INTO %1 (Z_SOURCE, Z_TARGET) VALUES (?, ?)").arg(quotedIdentifier(relationship->joinTable->name));
        const QString name = expression.arguments.at(0).constant.toString();
        const auto flush = [&](qint64 owner, const QList<ObjectID>& members) {
            if (!made.contains(owner) || members.isEmpty())
                return true;
            const auto found = destinationInstancesForSourceRelationshipNamed(name, members);
            for (const ObjectID& member : found.value_or(QList<ObjectID>())) {
                if (!destination.connection().run(insert, {made.value(owner), member.primaryKey()}, error))
                    return false;
            }
            return true;
        };
        qint64 owner = 0;
        QList<ObjectID> members;
        int result = SQLITE_ROW;
        while ((result = rows.step()) == SQLITE_ROW) {
            if (rows.int64(0) != owner) {
                if (!flush(owner, members))
                    return false;
                owner = rows.int64(0);
                members.clear();
            }
            members.append(ObjectID::permanent(from->destination, rows.int64(1), m_storeIdentifier));
        }
        if (result != SQLITE_DONE || !flush(owner, members)) {
            if (error && result != SQLITE_DONE)
                *error = source.lastError(QStringLiteral("unable to read %1").arg(from->joinTable->name));
            return false;
        }
    }
    return true;
}

bool MigrationManager::finishKeyCounters(sqlite::Connection& source, SqliteStore& destination, foundation::Error* error)
{
    // Keys are never handed out twice, also not those of rows deleted before the migration.
    for (const TableLayout* table : m_destination->tables()) {
        qint64 highest = 0;
        sqlite::Statement maximum = destination.connection().prepareOnce(QStringLiteral("SELECT MAX(Z_PK) FROM %1").arg(quotedIdentifier(table->name)), error);
        if (!maximum.isValid() || maximum.step() != SQLITE_ROW)
            return false;
        highest = maximum.int64(0);
        if (const Entity* old = m_source->entity(table->root->name()); old && !old->superentity()) {
            sqlite::Statement counter = source.prepareOnce(QStringLiteral("SELECT Z_MAX FROM Z_PRIMARYKEY WHERE Z_ENT = ?"), error);
            if (!counter.isValid())
                return false;
            counter.bind(1, old->number());
            if (counter.step() == SQLITE_ROW)
                highest = std::max(highest, counter.int64(0));
        }
        if (!destination.connection().run(QStringLiteral("UPDATE Z_PRIMARYKEY SET Z_MAX = ? WHERE Z_ENT = ?"), {highest, table->root->number()}, error))
            return false;
    }
    return true;
}

bool MigrationManager::migrateStore(const QString& sourcePath, const QString& destinationPath, foundation::Error* error)
{
    m_instances.clear();
    m_current = nullptr;
    foundation::Error failure;
    const std::unique_ptr<sqlite::Connection> source = sqlite::Connection::open(sourcePath, sqlite::Connection::Mode::ReadOnly, &failure);
    std::optional<QVariantMap> metadata = source ? SqliteStore::readMetadata(*source, &m_storeIdentifier, &failure) : std::nullopt;
    if (metadata && !m_source->isCompatibleWithStoreMetadata(*metadata)) {
        failure = StoreError::make(StoreError::IncompatibleModel, QStringLiteral("the source store was not written with the source model"));
        metadata.reset();
    }
    if (!metadata) {
        if (error)
            *error = failure;
        return false;
    }
    metadata->remove(MetadataKey::StoreUUID);
    metadata->remove(MetadataKey::StoreModelHash);
    std::unique_ptr<SqliteStore> destination = SqliteStore::create(destinationPath, m_destination, m_storeIdentifier, *metadata, &failure);
    bool migrated = destination != nullptr;
    if (migrated) {
        try {
            sqlite::Transaction transaction(destination->connection());
            migrated = transaction.begin(&failure);
            for (qsizetype i = 0; migrated && i < m_entityMappings.size(); ++i)
                migrated = recordInstances(m_entityMappings.at(i), *source, &failure);
            for (qsizetype i = 0; migrated && i < m_entityMappings.size(); ++i)
                migrated = migrateEntity(m_entityMappings.at(i), *source, *destination, &failure);
            for (qsizetype i = 0; migrated && i < m_entityMappings.size(); ++i)
                migrated = migrateJoinRows(m_entityMappings.at(i), *source, *destination, &failure);
            migrated = migrated && finishKeyCounters(*source, *destination, &failure) && transaction.commit(&failure);
        } catch (const foundation::Exception& exception) {
            migrated = false;
            failure = StoreError::make(StoreError::Migration, exception.description(),
                                       {{QStringLiteral("ExceptionName"), exception.name()}, {QStringLiteral("ExceptionReason"), exception.reason()}});
        }
    }
    m_current = nullptr;
    if (migrated)
        return true;
    destination.reset();
    QFile::remove(destinationPath);
    QFile::remove(destinationPath + QStringLiteral("-journal"));
    if (error)
        *error = StoreError::make(StoreError::Migration, QStringLiteral("The store could not be migrated."), {{foundation::ErrorKey::UnderlyingError, QVariant::fromValue(failure)}});
    return false;
}

} // namespace store
