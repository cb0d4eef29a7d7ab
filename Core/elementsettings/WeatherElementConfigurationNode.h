#pragma once

#include "TypedElementConfigurationNode.h"

// The settings of the weather element: the unit in which temperatures are shown. A stored
// unit lasts only while it differs from the unit of the locale.
class WeatherElementConfigurationNode : public TypedElementConfigurationNode {
    Q_OBJECT
    Q_PROPERTY(int degreeUnit READ degreeUnit WRITE setDegreeUnit)
public:
    enum DegreeUnit { Fahrenheit = 1, Celsius = 2 };
    Q_ENUM(DegreeUnit)

    static inline const QString degreeUnitKey = QStringLiteral("InternalDegreeUnit");
    static inline const QString degreeUnitProperty = QStringLiteral("degreeUnit");

    Q_INVOKABLE explicit WeatherElementConfigurationNode(const QString& userDefaultsKey, QObject* parent = nullptr);

    // Fahrenheit where the current locale's identifier ends in "us", otherwise Celsius.
    static int systemDegreeUnit();

    // The stored unit, or the locale's; a stored unit equal to the locale's is removed.
    int degreeUnit();
    void setDegreeUnit(int unit);
};
