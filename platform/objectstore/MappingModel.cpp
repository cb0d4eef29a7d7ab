#include "MappingModel.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace store {
namespace {

const QString sourcePrefix = QStringLiteral("$source.");

ValueExpression expressionFromJson(const QJsonValue& value)
{
    const QJsonObject object = value.toObject();
    ValueExpression expression;
    if (object.contains(QStringLiteral("keyPath"))) {
        expression.kind = ValueExpression::Kind::KeyPath;
        expression.keyPath = object.value(QStringLiteral("keyPath")).toString();
    } else if (object.contains(QStringLiteral("constant"))) {
        expression.kind = ValueExpression::Kind::Constant;
        const QJsonValue constant = object.value(QStringLiteral("constant"));
        expression.constant = constant.isNull() ? QVariant() : constant.toVariant();
        if (constant.isDouble() && constant.toDouble() == double(qint64(constant.toDouble())))
            expression.constant = QVariant(qint64(constant.toDouble()));
    } else if (object.contains(QStringLiteral("function"))) {
        expression.kind = ValueExpression::Kind::Function;
        expression.function = object.value(QStringLiteral("function")).toString();
        for (const QJsonValue& argument : object.value(QStringLiteral("arguments")).toArray())
            expression.arguments.append(expressionFromJson(argument));
    }
    return expression;
}

QList<PropertyMapping> propertiesFromJson(const QJsonObject& object)
{
    QList<PropertyMapping> mappings;
    for (auto it = object.constBegin(); it != object.constEnd(); ++it)
        mappings.append(PropertyMapping{it.key(), expressionFromJson(it.value())});
    return mappings;
}

} // namespace

ValueExpression ValueExpression::sourceKeyPath(const QString& key)
{
    ValueExpression expression;
    expression.kind = Kind::KeyPath;
    expression.keyPath = sourcePrefix + key;
    return expression;
}

ValueExpression ValueExpression::constantValue(const QVariant& value)
{
    ValueExpression expression;
    expression.kind = Kind::Constant;
    expression.constant = value;
    return expression;
}

ValueExpression ValueExpression::relationshipLookup(const QString& sourceRelationship)
{
    ValueExpression expression;
    expression.kind = Kind::Function;
    expression.function = MappingModel::lookupFunction;
    expression.arguments = {constantValue(sourceRelationship), sourceKeyPath(sourceRelationship)};
    return expression;
}

QString ValueExpression::sourceKey() const
{
    if (kind != Kind::KeyPath || !keyPath.startsWith(sourcePrefix))
        return {};
    return keyPath.mid(sourcePrefix.size());
}

std::optional<MappingModel> MappingModel::fromJson(const QByteArray& json, QString* errorText)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    const QJsonObject root = document.object();
    if (!document.isObject() || !root.value(QStringLiteral("sourceVersion")).isString() || !root.value(QStringLiteral("destinationVersion")).isString()) {
        if (errorText)
            *errorText = QStringLiteral("no mapping model: %1").arg(parseError.errorString());
        return std::nullopt;
    }
    MappingModel mapping;
    mapping.m_sourceVersion = root.value(QStringLiteral("sourceVersion")).toString();
    mapping.m_destinationVersion = root.value(QStringLiteral("destinationVersion")).toString();
    for (const QJsonValue& value : root.value(QStringLiteral("entityMappings")).toArray()) {
        const QJsonObject object = value.toObject();
        EntityMapping entity;
        entity.sourceEntity = object.value(QStringLiteral("source")).toString();
        entity.destinationEntity = object.value(QStringLiteral("destination")).toString();
        entity.name = object.value(QStringLiteral("name")).toString(entity.sourceEntity + QStringLiteral("To") + entity.destinationEntity);
        entity.filter = object.value(QStringLiteral("filter")).toString();
        entity.attributeMappings = propertiesFromJson(object.value(QStringLiteral("attributes")).toObject());
        entity.relationshipMappings = propertiesFromJson(object.value(QStringLiteral("relationships")).toObject());
        mapping.m_entityMappings.append(entity);
    }
    return mapping;
}

std::optional<MappingModel> MappingModel::find(const QString& folder, const QString& sourceVersion, const QString& destinationVersion)
{
    const QDir directory(folder);
    for (const QString& name : directory.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
        QFile file(directory.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        std::optional<MappingModel> mapping = fromJson(file.readAll());
        if (mapping && mapping->m_sourceVersion == sourceVersion && mapping->m_destinationVersion == destinationVersion)
            return mapping;
    }
    return std::nullopt;
}

} // namespace store
