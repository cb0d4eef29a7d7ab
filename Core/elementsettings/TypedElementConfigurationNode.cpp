#include "TypedElementConfigurationNode.h"

TypedElementConfigurationNode::TypedElementConfigurationNode(const QString& userDefaultsKey, QObject* parent)
    : ElementConfigurationNode(userDefaultsKey, parent)
{
}

bool TypedElementConfigurationNode::isNumber(const QVariant& value)
{
    switch (value.metaType().id()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Float:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

std::optional<QVariant> TypedElementConfigurationNode::numberValue(const QString& storedKey) const
{
    const QVariant stored = value(storedKey);
    if (!isNumber(stored))
        return std::nullopt;
    return stored;
}

bool TypedElementConfigurationNode::flagValue(const QString& storedKey, bool defaultValue) const
{
    const std::optional<QVariant> stored = numberValue(storedKey);
    return stored ? stored->toDouble() != 0.0 : defaultValue;
}

quint64 TypedElementConfigurationNode::unsignedValue(const QString& storedKey, quint64 defaultValue) const
{
    const std::optional<QVariant> stored = numberValue(storedKey);
    if (!stored || stored->toDouble() < 0.0)
        return defaultValue;
    return stored->toULongLong();
}

QStringList TypedElementConfigurationNode::textListValue(const QString& storedKey) const
{
    const QVariant stored = value(storedKey);
    QStringList texts;
    if (stored.metaType().id() != QMetaType::QVariantList)
        return texts;
    for (const QVariant& entry : stored.toList()) {
        if (entry.metaType().id() == QMetaType::QString)
            texts.append(entry.toString());
    }
    return texts;
}

QVariantMap TypedElementConfigurationNode::dictionaryValue(const QString& storedKey) const
{
    const QVariant stored = value(storedKey);
    return stored.metaType().id() == QMetaType::QVariantMap ? stored.toMap() : QVariantMap();
}

void TypedElementConfigurationNode::announceStoredKeyAsProperty(const QString& storedKey, const QString& property)
{
    m_propertyForStoredKey.insert(storedKey, property);
}

void TypedElementConfigurationNode::willChangeValueForKey(const QString& property)
{
    ElementConfigurationNode::willChangeValueForKey(property);
    const auto named = m_propertyForStoredKey.constFind(property);
    if (named != m_propertyForStoredKey.cend())
        ElementConfigurationNode::willChangeValueForKey(*named);
}

void TypedElementConfigurationNode::didChangeValueForKey(const QString& property)
{
    const auto named = m_propertyForStoredKey.constFind(property);
    if (named != m_propertyForStoredKey.cend())
        ElementConfigurationNode::didChangeValueForKey(*named);
    ElementConfigurationNode::didChangeValueForKey(property);
}
