#include "KSColorsHelper.h"

#include "kit/KitLog.h"

#include "platform/foundation/UserDefaults.h"

#include <QPainter>

namespace {

std::optional<float> componentIn(const QString& part)
{
    bool ok = false;
    const float value = part.trimmed().toFloat(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

} // namespace

QColor KSColorsHelper::plattformColorWithRed(float red, float green, float blue, float alpha)
{
    return QColor::fromRgbF(red, green, blue, alpha);
}

QColor KSColorsHelper::plattformColorBrightness(float brightness, float alpha)
{
    return QColor::fromRgbF(brightness, brightness, brightness, alpha);
}

QColor KSColorsHelper::plattformColorBlendedWithColor(const QColor& color, const QColor& other, float fraction)
{
    const QColor from = color.toRgb();
    const QColor to = other.toRgb();
    const auto blend = [fraction](float a, float b) { return a + (b - a) * fraction; };
    return QColor::fromRgbF(blend(from.redF(), to.redF()), blend(from.greenF(), to.greenF()), blend(from.blueF(), to.blueF()),
        blend(from.alphaF(), to.alphaF()));
}

QColor KSColorsHelper::plattformColorWithAlpa(const QColor& color, float alpha)
{
    QColor withAlpha = color;
    withAlpha.setAlphaF(alpha);
    return withAlpha;
}

std::optional<QColor> KSColorsHelper::plattformColorForNameFromPreferences(const QString& name)
{
    const QVariant stored = foundation::UserDefaults::standard().value(name);
    if (!stored.isValid())
        return std::nullopt;
    const QString text = stored.typeId() == QMetaType::QByteArray ? QString::fromUtf8(stored.toByteArray()) : stored.toString();
    return plattformColorFromString(text);
}

void KSColorsHelper::setPlattformColorForNameInPreferences(const QColor& color, const QString& name)
{
    foundation::UserDefaults::standard().setValue(name, stringFromPlattformColor(color).toUtf8());
}

QString KSColorsHelper::stringFromPlattformColor(const QColor& color)
{
    const QColor rgb = color.toRgb();
    if (rgb.alphaF() < 1.0f)
        return QString::asprintf("%f;%f;%f;%f", double(rgb.redF()), double(rgb.greenF()), double(rgb.blueF()), double(rgb.alphaF()));
    return QString::asprintf("%f;%f;%f", double(rgb.redF()), double(rgb.greenF()), double(rgb.blueF()));
}

std::optional<QColor> KSColorsHelper::plattformColorFromString(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    const QStringList parts = text.split(QLatin1Char(';'));
    if (parts.size() == 3 || parts.size() == 4) {
        std::array<float, 4> components {0.0f, 0.0f, 0.0f, 1.0f};
        bool readable = true;
        for (qsizetype index = 0; index < parts.size() && readable; ++index) {
            const std::optional<float> component = componentIn(parts.at(index));
            readable = component.has_value();
            components[std::size_t(index)] = component.value_or(0.0f);
        }
        if (readable)
            return QColor::fromRgbF(components[0], components[1], components[2], components[3]);
    }
    qCWarning(lcKit).noquote() << QStringLiteral("Error parsing Color: %1").arg(text);
    return std::nullopt;
}

void KSColorsHelper::setPlattformColorInCurrentContext(const QColor& color, QPainter& painter)
{
    QPen pen = painter.pen();
    pen.setColor(color);
    painter.setPen(pen);
    painter.setBrush(color);
}

bool KSColorsHelper::isPlattformColor(const QVariant& object)
{
    return object.typeId() == QMetaType::QColor;
}

bool KSColorsHelper::getRGBAComponents(std::array<double, 4>& components, const QColor& color)
{
    if (!color.isValid())
        return false;
    const QColor rgb = color.toRgb();
    components = {rgb.redF(), rgb.greenF(), rgb.blueF(), rgb.alphaF()};
    return true;
}

QColor KSColorsHelper::createCGColorRefWithRed(double red, double green, double blue, double alpha)
{
    return QColor::fromRgbF(float(red), float(green), float(blue), float(alpha));
}

QColor KSColorsHelper::createCGColorRefFromPlattformColor(const QColor& color)
{
    return color.toRgb();
}
