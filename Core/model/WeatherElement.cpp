#include "WeatherElement.h"

#include "EntityLocalization.h"

#include "platform/objectstore/Context.h"

#include <array>

namespace {

// The colour groups of the type codes.
enum class WeatherGroup {
    Sun,
    Cloud,
    Dreary,
    Fog,
    Showers,
    Thunderstorms,
    Rain,
    Flurries,
    Snow,
    Ice,
    Sleet,
    FrozenRain,
    Hot,
    Cold,
    Windy,
    Count,
};

struct WeatherType {
    qint64 representative;
    WeatherGroup group;
};

// By code, from 1 to 32; nothing for the invalid codes.
const std::array<std::optional<WeatherType>, 33>& weatherTypes()
{
    using G = WeatherGroup;
    static const std::array<std::optional<WeatherType>, 33> table{{
        std::nullopt,
        WeatherType{1, G::Sun}, WeatherType{1, G::Sun}, WeatherType{1, G::Sun},
        WeatherType{7, G::Cloud}, WeatherType{7, G::Cloud}, WeatherType{7, G::Cloud}, WeatherType{7, G::Cloud},
        WeatherType{8, G::Dreary},
        std::nullopt, std::nullopt,
        WeatherType{11, G::Fog},
        WeatherType{12, G::Showers}, WeatherType{12, G::Showers}, WeatherType{12, G::Showers},
        WeatherType{15, G::Thunderstorms}, WeatherType{15, G::Thunderstorms}, WeatherType{15, G::Thunderstorms},
        WeatherType{12, G::Rain},
        WeatherType{19, G::Flurries}, WeatherType{19, G::Flurries}, WeatherType{19, G::Flurries},
        WeatherType{22, G::Snow}, WeatherType{22, G::Snow},
        WeatherType{24, G::Ice},
        WeatherType{25, G::Sleet},
        WeatherType{26, G::FrozenRain},
        std::nullopt, std::nullopt,
        WeatherType{25, G::Sleet},
        WeatherType{30, G::Hot},
        WeatherType{31, G::Cold},
        WeatherType{32, G::Windy},
    }};
    return table;
}

std::optional<WeatherType> weatherType(qint64 code)
{
    const auto& table = weatherTypes();
    return code >= 0 && code < qint64(table.size()) ? table[size_t(code)] : std::nullopt;
}

using ColorTable = std::array<QColor, size_t(WeatherGroup::Count)>;

// Made once, on first use; a function-local static needs no lock of its own.
const ColorTable& colorTable()
{
    static const ColorTable table = [] {
        using G = WeatherGroup;
        ColorTable colors;
        const auto set = [&colors](G group, QColor color) { colors[size_t(group)] = color; };
        set(G::Sun, QColor::fromRgbF(1.0f, 1.0f, 0.0f));
        set(G::Cloud, QColor::fromRgbF(0.93f, 0.96f, 0.97f));
        set(G::Dreary, QColor::fromRgbF(0.69f, 0.72f, 0.76f));
        set(G::Fog, QColor::fromRgbF(0.93f, 0.93f, 0.93f));
        set(G::Showers, QColor::fromRgbF(0.52f, 0.62f, 0.72f));
        set(G::Thunderstorms, QColor::fromRgbF(0.22f, 0.37f, 0.69f));
        set(G::Rain, QColor::fromRgbF(0.35f, 0.55f, 0.74f));
        set(G::Flurries, QColor::fromRgbF(0.57f, 0.72f, 0.82f));
        set(G::Snow, QColor::fromRgbF(1.0f, 1.0f, 1.0f));
        set(G::Ice, QColor::fromRgbF(0.79f, 0.88f, 0.94f));
        set(G::Sleet, QColor::fromRgbF(0.71f, 0.84f, 0.90f));
        set(G::FrozenRain, QColor::fromRgbF(0.41f, 0.66f, 0.91f));
        set(G::Hot, QColor::fromRgbF(0.90f, 0.12f, 0.15f));
        set(G::Cold, QColor::fromRgbF(0.09f, 0.27f, 0.67f));
        set(G::Windy, QColor::fromRgbF(0.98f, 0.81f, 0.0f));
        return colors;
    }();
    return table;
}

} // namespace

STORE_DEFINE_ENTITY(WeatherElement, Element)

void WeatherElement::setType(std::optional<qint64> type)
{
    setAttributeValue(typeKey, type);
    updateIsEmpty();
}

bool WeatherElement::calculateIsEmpty()
{
    return type().value_or(0) == 0;
}

void WeatherElement::deleteContents()
{
    setType(0);
    setMinTemp(0);
    setMaxTemp(0);
}

bool WeatherElement::isValidWeatherType(qint64 type)
{
    return weatherType(type).has_value();
}

qint64 WeatherElement::roundWeatherType(qint64 type)
{
    const std::optional<WeatherType> known = weatherType(type);
    return known ? known->representative : type;
}

void WeatherElement::loadColors()
{
    colorTable();
}

QColor WeatherElement::colorForWeatherType(qint64 type)
{
    const std::optional<WeatherType> known = weatherType(type);
    return known ? colorTable()[size_t(known->group)] : QColor::fromRgbF(0.5f, 0.5f, 0.5f);
}

QString WeatherElement::weatherTypeStringForType(qint64 type)
{
    if (!isValidWeatherType(type))
        return {};
    return EntityLocalization::localizedStringForKey<WeatherElement>(foundation::format(QStringLiteral("Type%02d"), type));
}
