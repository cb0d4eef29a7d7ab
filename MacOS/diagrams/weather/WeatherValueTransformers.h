#pragma once

#include <QImage>
#include <QMetaType>
#include <QPointer>
#include <QString>
#include <QVariant>

class WeatherElementConfigurationNode;

// A stored temperature (degrees Celsius) as text in the degree unit of the weather settings,
// read at each call: "21 °C", "21.5 °C", or "53 °F" cut towards zero. One way only.
class WeatherTempValueTransformer {
public:
    // Keeps the settings node of the weather kind.
    WeatherTempValueTransformer();
    // With the given node; none means Celsius.
    explicit WeatherTempValueTransformer(WeatherElementConfigurationNode* configuration);

    static QMetaType transformedValueClass() { return QMetaType::fromType<QString>(); }
    static bool allowsReverseTransformation() { return false; }

    bool omitUnit() const { return m_omitUnit; }
    void setOmitUnit(bool omitUnit) { m_omitUnit = omitUnit; }

    // A value that is no number (a temperature never recorded) gives an empty text.
    QVariant transformedValue(const QVariant& value) const;

private:
    bool m_omitUnit = false;
    QPointer<WeatherElementConfigurationNode> m_configuration;
};

// A weather type number as its picture, the image "WeatherType" followed by the number in two
// digits; anything but a number is logged and gives no picture.
class WeatherTypeImageValueTransformer {
public:
    static QMetaType transformedValueClass() { return QMetaType::fromType<QImage>(); }
    static bool allowsReverseTransformation() { return false; }

    QVariant transformedValue(const QVariant& value) const;

    static QString imageNameForType(int type);
};
