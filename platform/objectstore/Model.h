#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <memory>
#include <vector>

namespace store {

class Entity;
class Model;
struct TableLayout;
struct JoinTable;

enum class AttributeType { Integer16, Integer32, Integer64, Double, Boolean, String, Date, Binary };
enum class DeleteRule { Nullify, Cascade, Deny, NoAction };

QString attributeTypeName(AttributeType type);
bool isNumericType(AttributeType type);
// The value in an attribute type's own form; nil stays nil.
QVariant coercedValue(const QVariant& value, AttributeType type);

class Attribute {
public:
    QString name;
    AttributeType type = AttributeType::String;
    bool optional = true;
    QVariant defaultValue;
    bool indexed = false;

    const Entity* declaringEntity = nullptr;
    int slot = -1;    // index among the attribute values of every object of the declaring entity and below
    QString column;   // column in the root entity's table
};

class Relationship {
public:
    QString name;
    QString destinationName;
    QString inverseName;
    bool toMany = false;
    bool optional = true;
    DeleteRule deleteRule = DeleteRule::Nullify;

    const Entity* declaringEntity = nullptr;
    const Entity* destination = nullptr;
    const Relationship* inverse = nullptr;
    int slot = -1;                       // among to-one or to-many slots, by kind
    QString column;                      // to-one only: the foreign key column
    const JoinTable* joinTable = nullptr; // many-to-many only

    bool isManyToMany() const { return toMany && inverse && inverse->toMany; }
};

// One table per root entity; sub-entities share it and tell themselves apart by Z_ENT.
struct TableLayout {
    QString name;
    const Entity* root = nullptr;
    QStringList columns;                       // besides Z_PK and Z_ENT, in this order
    QHash<QString, int> columnIndex;           // column name -> position in `columns`
    QList<QString> columnTypes;                // SQL type per column
    QStringList indexedColumns;
};

// The rows of a many-to-many relationship: Z_SOURCE holds the owner on `sourceSide`,
// Z_TARGET the member.
struct JoinTable {
    QString name;
    const Relationship* sourceSide = nullptr;
};

class Entity {
public:
    const QString& name() const { return m_name; }
    // The class that objects of this entity are made of; empty for plain managed objects.
    const QString& className() const { return m_className; }
    bool isAbstract() const { return m_abstract; }
    const Entity* superentity() const { return m_super; }
    const QList<const Entity*>& subentities() const { return m_subentities; }
    const Entity* rootEntity() const;
    bool isKindOf(const Entity* other) const;
    // This entity and every entity below it.
    QList<const Entity*> selfAndDescendants() const;
    const Model& model() const { return *m_model; }

    // Inherited properties come first, so a slot means the same along the whole hierarchy.
    const QList<const Attribute*>& attributes() const { return m_attributes; }
    const QList<const Relationship*>& relationships() const { return m_relationships; }
    const Attribute* attribute(const QString& name) const { return m_attributeByName.value(name); }
    const Relationship* relationship(const QString& name) const { return m_relationshipByName.value(name); }
    int toOneCount() const { return m_toOneCount; }
    int toManyCount() const { return m_toManyCount; }

    int number() const { return m_number; }
    const TableLayout& table() const;
    // Position of each attribute (by slot) and each to-one (by slot) in the table's columns.
    const QList<int>& attributeColumns() const { return m_attributeColumns; }
    const QList<int>& toOneColumns() const { return m_toOneColumns; }

private:
    friend class ModelBuilder;
    QString m_name;
    QString m_className;
    QString m_superName;
    bool m_abstract = false;
    const Model* m_model = nullptr;
    const Entity* m_super = nullptr;
    QList<const Entity*> m_subentities;
    std::vector<std::unique_ptr<Attribute>> m_ownAttributes;
    std::vector<std::unique_ptr<Relationship>> m_ownRelationships;
    QList<const Attribute*> m_attributes;
    QList<const Relationship*> m_relationships;
    QHash<QString, const Attribute*> m_attributeByName;
    QHash<QString, const Relationship*> m_relationshipByName;
    int m_toOneCount = 0;
    int m_toManyCount = 0;
    int m_number = 0;
    const TableLayout* m_table = nullptr;
    QList<int> m_attributeColumns;
    QList<int> m_toOneColumns;
};

// An immutable data model: entities, their properties and how they lie in SQLite tables.
class Model {
public:
    struct Options {
        // Objects of a model without classes are plain managed objects.
        bool keepClasses = true;
    };

    // Reads the JSON form of a model. Null with a reason when the text is no valid model.
    static std::shared_ptr<const Model> fromJson(const QByteArray& json, const QString& versionName, Options options, QString* errorText);
    static std::shared_ptr<const Model> fromJson(const QByteArray& json, const QString& versionName, QString* errorText = nullptr)
    {
        return fromJson(json, versionName, Options{}, errorText);
    }
    static std::shared_ptr<const Model> fromFile(const QString& path, const QString& versionName, Options options, QString* errorText);

    ~Model();

    const QString& versionName() const { return m_versionName; }
    // Hex SHA-1 over what decides the stored form: entities, inheritance, property names and types.
    const QString& versionHash() const { return m_versionHash; }

    const Entity* entity(const QString& name) const { return m_entityByName.value(name); }
    const QList<const Entity*>& entities() const { return m_entities; }
    const Entity* entityForNumber(int number) const { return m_entityByNumber.value(number); }
    QList<const TableLayout*> tables() const;
    QList<const JoinTable*> joinTables() const;

    // True when a store with this metadata holds data of this model.
    bool isCompatibleWithStoreMetadata(const QVariantMap& metadata) const;

private:
    friend class ModelBuilder;
    Model() = default;
    QString m_versionName;
    QString m_versionHash;
    std::vector<std::unique_ptr<Entity>> m_ownedEntities;
    std::vector<std::unique_ptr<TableLayout>> m_tables;
    std::vector<std::unique_ptr<JoinTable>> m_joinTables;
    QList<const Entity*> m_entities;
    QHash<QString, const Entity*> m_entityByName;
    QHash<int, const Entity*> m_entityByNumber;
};

// Metadata keys the layer writes itself; a caller's metadata never loses them.
namespace MetadataKey {
inline const QString StoreUUID = QStringLiteral("StoreUUID");
inline const QString StoreModelHash = QStringLiteral("StoreModelHash");
inline const QString ModelVersionName = QStringLiteral("ModelVersionName");
} // namespace MetadataKey

} // namespace store
