#include "WeatherElementConfigurationNode.h"

#include "Core/registry/ClassRegistration.h"

#include <QLocale>

LORVENDALE_REGISTER_CLASS(WeatherElementConfigurationNode)

WeatherElementConfigurationNode::WeatherElementConfigurationNode(const QString& userDefaultsKey, QObject* parent)
    : TypedElementConfigurationNode(userDefaultsKey, parent)
{
}

int WeatherElementConfigurationNode::systemDegreeUnit()
{
    return QLocale().name().toLower().endsWith(QLatin1String("us")) ? Fahrenheit : Celsius;
}

int WeatherElementConfigurationNode::degreeUnit()
{
    const int localeUnit = systemDegreeUnit();
    const std::optional<QVariant> stored = numberValue(degreeUnitKey);
    if (!stored)
        return localeUnit;
    if (stored->toInt() != localeUnit)
        return stored->toInt();
    setValue(QVariant(), degreeUnitKey);
    return localeUnit;
}

void WeatherElementConfigurationNode::setDegreeUnit(int unit)
{
    if (unit == degreeUnit())
        return;
    ElementConfigurationNode::willChangeValueForKey(degreeUnitProperty);
    setValue(qint64(unit), degreeUnitKey);
    ElementConfigurationNode::didChangeValueForKey(degreeUnitProperty);
}
