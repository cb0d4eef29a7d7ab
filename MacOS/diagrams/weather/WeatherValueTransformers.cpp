#include "WeatherValueTransformers.h"

#include "Core/elementsettings/WeatherElementConfigurationNode.h"
#include "Core/logging/LoggingAdditions.h"
#include "Core/model/WeatherElement.h"
#include "Core/registry/ElementInfo.h"
#include "kit/images/KSImagesHelper.h"

#include <cmath>

namespace {

// Numbers as the store and the settings hand them; text is no temperature.
bool isNumber(const QVariant& value)
{
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

bool isWholeNumber(const QVariant& value)
{
    const int id = value.metaType().id();
    return id != QMetaType::Double && id != QMetaType::Float;
}

WeatherElementConfigurationNode* weatherConfiguration()
{
    ElementInfo* info = ElementInfo::elementInfoForElementClass(&WeatherElement::staticEntityClass());
    return info ? qobject_cast<WeatherElementConfigurationNode*>(info->configuration()) : nullptr;
}

} // namespace

WeatherTempValueTransformer::WeatherTempValueTransformer()
    : WeatherTempValueTransformer(weatherConfiguration())
{
}

WeatherTempValueTransformer::WeatherTempValueTransformer(WeatherElementConfigurationNode* configuration)
    : m_configuration(configuration)
{
}

QVariant WeatherTempValueTransformer::transformedValue(const QVariant& value) const
{
    if (!isNumber(value))
        return QString();
    if (m_configuration && m_configuration->degreeUnit() == WeatherElementConfigurationNode::Fahrenheit) {
        const float celsius = value.toFloat();
        const int fahrenheit = int(celsius / 5.0f * 9.0f + 32.0f);
        return m_omitUnit ? QString::number(fahrenheit) : QStringLiteral("%1 \u00B0F").arg(fahrenheit);
    }
    const QString number = isWholeNumber(value) ? QString::number(value.toLongLong()) : QString::number(value.toDouble());
    return m_omitUnit ? number : QStringLiteral("%1 \u00B0C").arg(number);
}

QVariant WeatherTypeImageValueTransformer::transformedValue(const QVariant& value) const
{
    if (!isNumber(value)) {
        ClassLogger(QStringLiteral("WeatherTypeImageValueTransformer")).error(QStringLiteral("invalid type '%@'"), value);
        return QImage();
    }
    return KSImagesHelper::imageNamed(imageNameForType(value.toInt()) + QStringLiteral(".png")).firstBitmap();
}

QString WeatherTypeImageValueTransformer::imageNameForType(int type)
{
    return QStringLiteral("WeatherType%1").arg(type, 2, 10, QLatin1Char('0'));
}
