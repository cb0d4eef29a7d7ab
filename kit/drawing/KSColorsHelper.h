#pragma once

#include <QColor>
#include <QString>
#include <QVariant>

#include <array>
#include <optional>

class QPainter;

// Colours of the kit: made from components, blended, kept in the standard defaults, and written
// as a compact text for settings ("r;g;b" when opaque, "r;g;b;a" otherwise, six decimals each).
class KSColorsHelper {
public:
    KSColorsHelper() = delete;

    static QColor plattformColorWithRed(float red, float green, float blue, float alpha);
    static QColor plattformColorBrightness(float brightness, float alpha);
    // The first colour moved toward the second by the fraction (0 keeps the first, 1 gives the second).
    static QColor plattformColorBlendedWithColor(const QColor& color, const QColor& other, float fraction);
    static QColor plattformColorWithAlpa(const QColor& color, float alpha);

    // The colour kept under the name in the program's standard defaults; nothing when none is
    // kept or it cannot be read.
    static std::optional<QColor> plattformColorForNameFromPreferences(const QString& name);
    static void setPlattformColorForNameInPreferences(const QColor& color, const QString& name);

    static QString stringFromPlattformColor(const QColor& color);
    // Three or four numbers separated by ";"; anything else is logged and gives nothing.
    static std::optional<QColor> plattformColorFromString(const QString& text);

    // Makes the colour the painter's fill and stroke colour.
    static void setPlattformColorInCurrentContext(const QColor& color, QPainter& painter);
    static bool isPlattformColor(const QVariant& object);
    // Red, green, blue and alpha; false for an invalid colour.
    static bool getRGBAComponents(std::array<double, 4>& components, const QColor& color);

    // The drawing layer's colours: plain RGB.
    static QColor createCGColorRefWithRed(double red, double green, double blue, double alpha);
    static QColor createCGColorRefFromPlattformColor(const QColor& color);
};
