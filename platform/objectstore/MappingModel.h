#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

namespace store {

// How a destination property gets its value: a key path of the source instance
// ("$source.name"), a constant, or a function call (the relationship look-up).
struct ValueExpression {
    enum class Kind { None, KeyPath, Constant, Function };
    Kind kind = Kind::None;
    QString keyPath;
    QVariant constant;
    QString function;
    QList<ValueExpression> arguments;

    static ValueExpression sourceKeyPath(const QString& key);
    static ValueExpression constantValue(const QVariant& value);
    // destinationInstancesForSourceRelationshipNamed:sourceInstances: for one source relationship.
    static ValueExpression relationshipLookup(const QString& sourceRelationship);
    // The source key a "$source.<key>" path names; empty for other expressions.
    QString sourceKey() const;
};

struct PropertyMapping {
    QString name; // the destination property
    ValueExpression value;
};

struct EntityMapping {
    QString name;
    QString sourceEntity;
    QString destinationEntity;
    QString filter; // predicate text on the source entity; empty: every instance
    QList<PropertyMapping> attributeMappings;
    QList<PropertyMapping> relationshipMappings;
};

// The mapping between two model versions as a resource describes it: the entity mappings that
// say more than "same name, same values". The migration manager infers the rest.
class MappingModel {
public:
    inline static const QString lookupFunction = QStringLiteral("destinationInstancesForSourceRelationshipNamed:sourceInstances:");

    static std::optional<MappingModel> fromJson(const QByteArray& json, QString* errorText = nullptr);
    // The mapping among the JSON files of a folder whose versions are the two given ones.
    static std::optional<MappingModel> find(const QString& folder, const QString& sourceVersion, const QString& destinationVersion);

    const QString& sourceVersion() const { return m_sourceVersion; }
    const QString& destinationVersion() const { return m_destinationVersion; }
    const QList<EntityMapping>& entityMappings() const { return m_entityMappings; }

private:
    QString m_sourceVersion;
    QString m_destinationVersion;
    QList<EntityMapping> m_entityMappings;
};

} // namespace store
