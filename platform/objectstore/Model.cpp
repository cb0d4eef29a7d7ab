#include "Model.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace store {

QString attributeTypeName(AttributeType type)
{
    switch (type) {
    case AttributeType::Integer16: return QStringLiteral("int16");
    case AttributeType::Integer32: return QStringLiteral("int32");
    case AttributeType::Integer64: return QStringLiteral("int64");
    case AttributeType::Double: return QStringLiteral("double");
    case AttributeType::Boolean: return QStringLiteral("bool");
    case AttributeType::String: return QStringLiteral("string");
    case AttributeType::Date: return QStringLiteral("date");
    case AttributeType::Binary: return QStringLiteral("binary");
    }
    return {};
}

bool isNumericType(AttributeType type)
{
    switch (type) {
    case AttributeType::Integer16:
    case AttributeType::Integer32:
    case AttributeType::Integer64:
    case AttributeType::Double:
    case AttributeType::Boolean:
        return true;
    default:
        return false;
    }
}

QVariant coercedValue(const QVariant& value, AttributeType type)
{
    if (!value.isValid() || value.metaType() == QMetaType::fromType<std::nullptr_t>())
        return {};
    switch (type) {
    case AttributeType::Integer16:
    case AttributeType::Integer32:
    case AttributeType::Integer64:
        return QVariant(value.toLongLong());
    case AttributeType::Double:
        return QVariant(value.toDouble());
    case AttributeType::Boolean:
        return QVariant(value.toBool());
    case AttributeType::String:
        return QVariant(value.toString());
    case AttributeType::Date:
        return QVariant(value.toDateTime().toUTC());
    case AttributeType::Binary:
        return QVariant(value.toByteArray());
    }
    return value;
}

const Entity* Entity::rootEntity() const
{
    const Entity* entity = this;
    while (entity->m_super)
        entity = entity->m_super;
    return entity;
}

bool Entity::isKindOf(const Entity* other) const
{
    for (const Entity* entity = this; entity; entity = entity->m_super) {
        if (entity == other)
            return true;
    }
    return false;
}

QList<const Entity*> Entity::selfAndDescendants() const
{
    QList<const Entity*> result{this};
    for (qsizetype i = 0; i < result.size(); ++i)
        result += result.at(i)->m_subentities;
    return result;
}

const TableLayout& Entity::table() const
{
    return *m_table;
}

Model::~Model() = default;

QList<const TableLayout*> Model::tables() const
{
    QList<const TableLayout*> result;
    for (const auto& table : m_tables)
        result.append(table.get());
    return result;
}

QList<const JoinTable*> Model::joinTables() const
{
    QList<const JoinTable*> result;
    for (const auto& table : m_joinTables)
        result.append(table.get());
    return result;
}

bool Model::isCompatibleWithStoreMetadata(const QVariantMap& metadata) const
{
    const QVariant hash = metadata.value(MetadataKey::StoreModelHash);
    if (hash.isValid())
        return hash.toString() == m_versionHash;
    return metadata.value(MetadataKey::ModelVersionName).toString() == m_versionName;
}

// Reads the JSON form and links entities, properties, tables and hashes.
class ModelBuilder {
public:
    ModelBuilder(QString versionName, Model::Options options)
        : m_model(new Model)
        , m_options(options)
    {
        m_model->m_versionName = std::move(versionName);
    }

    std::shared_ptr<const Model> build(const QByteArray& json, QString* errorText)
    {
        QJsonParseError parseError;
        const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
        if (!document.isObject())
            return fail(errorText, QStringLiteral("model is no JSON object: %1").arg(parseError.errorString()));
        if (!readEntities(document.object().value(QStringLiteral("entities")).toArray()) || !linkEntities()
            || !linkRelationships() || !layOutTables())
            return fail(errorText, m_error);
        computeHash();
        return std::shared_ptr<const Model>(m_model.release());
    }

private:
    std::shared_ptr<const Model> fail(QString* errorText, const QString& reason)
    {
        if (errorText)
            *errorText = reason;
        return nullptr;
    }

    bool error(const QString& reason)
    {
        m_error = reason;
        return false;
    }

    static std::optional<AttributeType> typeNamed(const QString& name)
    {
        static const QHash<QString, AttributeType> types{
            {QStringLiteral("int16"), AttributeType::Integer16}, {QStringLiteral("int32"), AttributeType::Integer32},
            {QStringLiteral("int64"), AttributeType::Integer64}, {QStringLiteral("double"), AttributeType::Double},
            {QStringLiteral("bool"), AttributeType::Boolean}, {QStringLiteral("string"), AttributeType::String},
            {QStringLiteral("date"), AttributeType::Date}, {QStringLiteral("binary"), AttributeType::Binary}};
        const auto it = types.constFind(name);
        return it == types.cend() ? std::nullopt : std::optional<AttributeType>(*it);
    }

    static std::optional<DeleteRule> ruleNamed(const QString& name)
    {
        if (name.isEmpty() || name == QLatin1String("nullify"))
            return DeleteRule::Nullify;
        if (name == QLatin1String("cascade"))
            return DeleteRule::Cascade;
        if (name == QLatin1String("deny"))
            return DeleteRule::Deny;
        if (name == QLatin1String("noAction"))
            return DeleteRule::NoAction;
        return std::nullopt;
    }

    static QVariant defaultValue(const QJsonValue& value, AttributeType type)
    {
        if (value.isUndefined() || value.isNull())
            return {};
        switch (type) {
        case AttributeType::Integer16:
        case AttributeType::Integer32:
        case AttributeType::Integer64:
            return QVariant(qlonglong(value.toDouble()));
        case AttributeType::Double:
            return QVariant(value.toDouble());
        case AttributeType::Boolean:
            return QVariant(value.toBool());
        case AttributeType::String:
            return QVariant(value.toString());
        case AttributeType::Date:
            return QVariant(QDateTime::fromString(value.toString(), Qt::ISODateWithMs).toUTC());
        case AttributeType::Binary:
            return QVariant(QByteArray::fromBase64(value.toString().toLatin1()));
        }
        return {};
    }

    bool readEntities(const QJsonArray& entities)
    {
        if (entities.isEmpty())
            return error(QStringLiteral("model has no entities"));
        for (const QJsonValue& value : entities) {
            const QJsonObject object = value.toObject();
            auto entity = std::make_unique<Entity>();
            entity->m_model = m_model.get();
            entity->m_name = object.value(QStringLiteral("name")).toString();
            if (entity->m_name.isEmpty())
                return error(QStringLiteral("entity without name"));
            if (m_model->m_entityByName.contains(entity->m_name))
                return error(QStringLiteral("entity %1 declared twice").arg(entity->m_name));
            if (m_options.keepClasses)
                entity->m_className = object.value(QStringLiteral("class")).toString();
            entity->m_superName = object.value(QStringLiteral("parent")).toString();
            entity->m_abstract = object.value(QStringLiteral("abstract")).toBool();
            if (!readAttributes(*entity, object.value(QStringLiteral("attributes")).toArray())
                || !readRelationships(*entity, object.value(QStringLiteral("relationships")).toArray()))
                return false;
            m_model->m_entityByName.insert(entity->m_name, entity.get());
            m_model->m_ownedEntities.push_back(std::move(entity));
        }
        return true;
    }

    bool readAttributes(Entity& entity, const QJsonArray& attributes)
    {
        for (const QJsonValue& value : attributes) {
            const QJsonObject object = value.toObject();
            auto attribute = std::make_unique<Attribute>();
            attribute->name = object.value(QStringLiteral("name")).toString();
            const auto type = typeNamed(object.value(QStringLiteral("type")).toString());
            if (attribute->name.isEmpty() || !type)
                return error(QStringLiteral("entity %1 has an attribute without name or with an unknown type").arg(entity.m_name));
            attribute->type = *type;
            attribute->optional = object.value(QStringLiteral("optional")).toBool(true);
            attribute->indexed = object.value(QStringLiteral("indexed")).toBool(false);
            attribute->defaultValue = defaultValue(object.value(QStringLiteral("default")), *type);
            attribute->declaringEntity = &entity;
            entity.m_ownAttributes.push_back(std::move(attribute));
        }
        return true;
    }

    bool readRelationships(Entity& entity, const QJsonArray& relationships)
    {
        for (const QJsonValue& value : relationships) {
            const QJsonObject object = value.toObject();
            auto relationship = std::make_unique<Relationship>();
            relationship->name = object.value(QStringLiteral("name")).toString();
            relationship->destinationName = object.value(QStringLiteral("destination")).toString();
            relationship->inverseName = object.value(QStringLiteral("inverse")).toString();
            relationship->toMany = object.value(QStringLiteral("toMany")).toBool(false);
            relationship->optional = object.value(QStringLiteral("optional")).toBool(true);
            const auto rule = ruleNamed(object.value(QStringLiteral("deleteRule")).toString());
            if (relationship->name.isEmpty() || relationship->destinationName.isEmpty() || relationship->inverseName.isEmpty() || !rule)
                return error(QStringLiteral("entity %1 has an incomplete relationship %2").arg(entity.m_name, relationship->name));
            relationship->deleteRule = *rule;
            relationship->declaringEntity = &entity;
            entity.m_ownRelationships.push_back(std::move(relationship));
        }
        return true;
    }

    // Parents before children; inherited properties first in every entity.
    bool linkEntities()
    {
        std::vector<Entity*> sorted;
        for (const auto& owned : m_model->m_ownedEntities)
            sorted.push_back(owned.get());
        std::sort(sorted.begin(), sorted.end(), [](const Entity* a, const Entity* b) { return a->m_name < b->m_name; });
        int number = 0;
        for (Entity* entity : sorted) {
            entity->m_number = ++number;
            m_model->m_entities.append(entity);
            m_model->m_entityByNumber.insert(entity->m_number, entity);
            if (entity->m_superName.isEmpty())
                continue;
            Entity* parent = mutableEntity(entity->m_superName);
            if (!parent)
                return error(QStringLiteral("entity %1 names an unknown parent %2").arg(entity->m_name, entity->m_superName));
            entity->m_super = parent;
            parent->m_subentities.append(entity);
        }
        for (const Entity* entity : std::as_const(m_model->m_entities)) {
            for (const Entity* above = entity->m_super; above; above = above->m_super) {
                if (above == entity)
                    return error(QStringLiteral("entity %1 inherits from itself").arg(entity->m_name));
            }
        }
        QSet<const Entity*> done;
        for (Entity* entity : sorted)
            inheritProperties(entity, done);
        return true;
    }

    Entity* mutableEntity(const QString& name) const
    {
        for (const auto& owned : m_model->m_ownedEntities) {
            if (owned->m_name == name)
                return owned.get();
        }
        return nullptr;
    }

    Relationship* mutableRelationship(const Relationship& relationship) const
    {
        for (const auto& owned : mutableEntity(relationship.declaringEntity->m_name)->m_ownRelationships) {
            if (owned.get() == &relationship)
                return owned.get();
        }
        return nullptr;
    }

    void inheritProperties(Entity* entity, QSet<const Entity*>& done)
    {
        if (done.contains(entity))
            return;
        done.insert(entity);
        if (entity->m_super) {
            Entity* parent = mutableEntity(entity->m_super->m_name);
            inheritProperties(parent, done);
            entity->m_attributes = parent->m_attributes;
            entity->m_relationships = parent->m_relationships;
            entity->m_toOneCount = parent->m_toOneCount;
            entity->m_toManyCount = parent->m_toManyCount;
        }
        for (const auto& attribute : entity->m_ownAttributes) {
            attribute->slot = int(entity->m_attributes.size());
            entity->m_attributes.append(attribute.get());
        }
        for (const auto& relationship : entity->m_ownRelationships) {
            relationship->slot = relationship->toMany ? entity->m_toManyCount++ : entity->m_toOneCount++;
            entity->m_relationships.append(relationship.get());
        }
        for (const Attribute* attribute : std::as_const(entity->m_attributes))
            entity->m_attributeByName.insert(attribute->name, attribute);
        for (const Relationship* relationship : std::as_const(entity->m_relationships))
            entity->m_relationshipByName.insert(relationship->name, relationship);
    }

    bool linkRelationships()
    {
        for (const auto& entity : m_model->m_ownedEntities) {
            for (const auto& relationship : entity->m_ownRelationships) {
                if (entity->m_attributeByName.contains(relationship->name))
                    return error(QStringLiteral("entity %1 has an attribute and a relationship named %2").arg(entity->m_name, relationship->name));
                relationship->destination = m_model->entity(relationship->destinationName);
                if (!relationship->destination)
                    return error(QStringLiteral("relationship %1.%2 names an unknown destination %3")
                                     .arg(entity->m_name, relationship->name, relationship->destinationName));
            }
        }
        for (const auto& entity : m_model->m_ownedEntities) {
            for (const auto& relationship : entity->m_ownRelationships) {
                relationship->inverse = relationship->destination->relationship(relationship->inverseName);
                const Relationship* inverse = relationship->inverse;
                if (!inverse || inverse->inverseName != relationship->name || !entity->isKindOf(inverse->destination))
                    return error(QStringLiteral("relationship %1.%2 has no matching inverse %3.%4")
                                     .arg(entity->m_name, relationship->name, relationship->destinationName, relationship->inverseName));
            }
        }
        for (const auto& entity : m_model->m_ownedEntities) {
            for (const auto& relationship : entity->m_ownRelationships) {
                if (!relationship->isManyToMany() || !isJoinSourceSide(*relationship))
                    continue;
                auto table = std::make_unique<JoinTable>();
                table->name = QStringLiteral("Z_%1_%2").arg(entity->m_name.toUpper(), relationship->name.toUpper());
                table->sourceSide = relationship.get();
                relationship->joinTable = table.get();
                mutableRelationship(*relationship->inverse)->joinTable = table.get();
                m_model->m_joinTables.push_back(std::move(table));
            }
        }
        return true;
    }

    static bool isJoinSourceSide(const Relationship& relationship)
    {
        const Relationship& other = *relationship.inverse;
        const auto key = [](const Relationship& r) { return std::make_pair(r.declaringEntity->name(), r.name); };
        return key(relationship) <= key(other);
    }

    static QString sqlType(AttributeType type)
    {
        switch (type) {
        case AttributeType::Double: return QStringLiteral("REAL");
        case AttributeType::String: return QStringLiteral("TEXT");
        case AttributeType::Binary: return QStringLiteral("BLOB");
        default: return QStringLiteral("INTEGER");
        }
    }

    bool addColumn(TableLayout& table, const QString& column, const QString& type, bool indexed, const QString& owner)
    {
        if (column == QLatin1String("Z_PK") || column == QLatin1String("Z_ENT"))
            return error(QStringLiteral("%1 clashes with a reserved column").arg(owner));
        const auto existing = table.columnIndex.constFind(column);
        if (existing != table.columnIndex.cend()) {
            if (table.columnTypes.at(*existing) != type)
                return error(QStringLiteral("column %1 of table %2 is claimed with two types (%3)").arg(column, table.name, owner));
        } else {
            table.columnIndex.insert(column, int(table.columns.size()));
            table.columns.append(column);
            table.columnTypes.append(type);
        }
        if (indexed && !table.indexedColumns.contains(column))
            table.indexedColumns.append(column);
        return true;
    }

    bool layOutTables()
    {
        for (const Entity* entity : std::as_const(m_model->m_entities)) {
            if (entity->m_super)
                continue;
            auto table = std::make_unique<TableLayout>();
            table->name = QLatin1Char('Z') + entity->m_name.toUpper();
            table->root = entity;
            for (const Entity* member : entity->selfAndDescendants()) {
                Entity* mutableMember = mutableEntity(member->m_name);
                mutableMember->m_table = table.get();
                for (const auto& attribute : mutableMember->m_ownAttributes) {
                    attribute->column = QLatin1Char('Z') + attribute->name.toUpper();
                    if (!addColumn(*table, attribute->column, sqlType(attribute->type), attribute->indexed, member->m_name + QLatin1Char('.') + attribute->name))
                        return false;
                }
                for (const auto& relationship : mutableMember->m_ownRelationships) {
                    if (relationship->toMany)
                        continue;
                    relationship->column = QLatin1Char('Z') + relationship->name.toUpper();
                    if (!addColumn(*table, relationship->column, QStringLiteral("INTEGER"), true, member->m_name + QLatin1Char('.') + relationship->name))
                        return false;
                }
            }
            m_model->m_tables.push_back(std::move(table));
        }
        for (const auto& owned : m_model->m_ownedEntities) {
            Entity& entity = *owned;
            const TableLayout& table = *entity.m_table;
            entity.m_attributeColumns.clear();
            for (const Attribute* attribute : std::as_const(entity.m_attributes))
                entity.m_attributeColumns.append(table.columnIndex.value(attribute->column));
            entity.m_toOneColumns = QList<int>(entity.m_toOneCount, -1);
            for (const Relationship* relationship : std::as_const(entity.m_relationships)) {
                if (!relationship->toMany)
                    entity.m_toOneColumns[relationship->slot] = table.columnIndex.value(relationship->column);
            }
        }
        return true;
    }

    void computeHash()
    {
        QByteArray canonical;
        for (const Entity* entity : std::as_const(m_model->m_entities)) {
            canonical += QStringLiteral("E:%1:%2:%3\n").arg(entity->m_name, entity->m_superName, entity->m_abstract ? QStringLiteral("abstract") : QString()).toUtf8();
            Entity* owned = mutableEntity(entity->m_name);
            QStringList properties;
            for (const auto& attribute : owned->m_ownAttributes)
                properties.append(QStringLiteral("A:%1:%2").arg(attribute->name, attributeTypeName(attribute->type)));
            for (const auto& relationship : owned->m_ownRelationships)
                properties.append(QStringLiteral("R:%1:%2:%3:%4").arg(relationship->name, relationship->destinationName, relationship->inverseName,
                                                                      relationship->toMany ? QStringLiteral("many") : QStringLiteral("one")));
            properties.sort();
            for (const QString& property : std::as_const(properties))
                canonical += property.toUtf8() + '\n';
        }
        m_model->m_versionHash = QString::fromLatin1(QCryptographicHash::hash(canonical, QCryptographicHash::Sha1).toHex());
    }

    std::unique_ptr<Model> m_model;
    Model::Options m_options;
    QString m_error;
};

std::shared_ptr<const Model> Model::fromJson(const QByteArray& json, const QString& versionName, Options options, QString* errorText)
{
    return ModelBuilder(versionName, options).build(json, errorText);
}

std::shared_ptr<const Model> Model::fromFile(const QString& path, const QString& versionName, Options options, QString* errorText)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (errorText)
            *errorText = QStringLiteral("unable to read %1: %2").arg(path, file.errorString());
        return nullptr;
    }
    return fromJson(file.readAll(), versionName, options, errorText);
}

} // namespace store
