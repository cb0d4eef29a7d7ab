#include "WeatherValueTransformers.h"

#include "Core/elementsettings/WeatherElementConfigurationNode.h"
#include "Core/logging/LoggingAdditions.h"
#include "Core/model/WeatherElement.h"
#include "Core/registry/ElementInfo.h"
#include "kit/images/KSImagesHelper.h"
#include "platform/objectstore/Predicate.h"

namespace {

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
    if (!store::predicates::isNumber(value))
        return QString();
    if (m_configuration && m_configuration->degreeUnit() == WeatherElementConfigurationNode::Fahrenheit) {
        const float celsius = value.toFloat();
        const int fahrenheit = int(celsius / 5.0f * 9.0f + 32.0f);
        return m_omitUnit ? QString::number(fahrenheit) : QStringLiteral("%1 \u00B0F").arg(fahrenheit);
    }
    const QString number = store::predicates::isIntegral(value) ? QString::number(value.toLongLong()) : QString::number(value.toDouble());
    return m_omitUnit ? number : QStringLiteral("%1 \u00B0C").arg(number);
}

QVariant WeatherTypeImageValueTransformer::transformedValue(const QVariant& value) const
{
    if (!store::predicates::isNumber(value)) {
        ClassLogger(QStringLiteral("WeatherTypeImageValueTransformer")).error(QStringLiteral("invalid type '%@'"), value);
        return QImage();
    }
    return KSImagesHelper::imageNamed(imageNameForType(value.toInt()) + QStringLiteral(".png")).firstBitmap();
}

QString WeatherTypeImageValueTransformer::imageNameForType(int type)
{
    return QStringLiteral("WeatherType%1").arg(type, 2, 10, QLatin1Char('0'));
}
