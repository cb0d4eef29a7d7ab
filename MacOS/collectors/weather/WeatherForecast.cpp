#include "WeatherForecast.h"

#include "WeatherService.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QUrlQuery>

#include <cmath>
#include <map>

namespace WeatherForecast {
namespace {

std::optional<DayForecast> refuse(QString* error, const QString& why)
{
    if (error)
        *error = why;
    return std::nullopt;
}

// The first value of a daily series; nothing when it is missing or null.
std::optional<double> firstValue(const QJsonObject& daily, const QString& key)
{
    const QJsonValue series = daily.value(key);
    if (!series.isArray() || series.toArray().isEmpty())
        return std::nullopt;
    const QJsonValue first = series.toArray().first();
    if (!first.isDouble())
        return std::nullopt;
    return first.toDouble();
}

int wholeDegrees(double value)
{
    if (!std::isfinite(value) || std::abs(value) > temperatureLimit)
        return missingValue;
    return int(std::lround(value));
}

// A code of the service's table is a small whole number; anything else (a fraction, a number
// beyond any int) is no code.
int typeForCode(double code)
{
    if (!std::isfinite(code) || code < 0 || code > 1000 || code != std::floor(code))
        return missingValue;
    return weatherTypeForCode(int(code));
}

} // namespace

QUrl serviceAddress()
{
    return WeatherService::configured(serviceAddressKey, defaultServiceAddress);
}

QUrl requestURL(const QUrl& service, const QString& location)
{
    QUrl url = WeatherService::withPath(service, QStringLiteral("/v1/forecast"));
    if (!url.isValid())
        return {};
    const QStringList parts = location.split(QLatin1Char(','));
    if (parts.size() != 2)
        return {};
    bool latitudeRead = false;
    bool longitudeRead = false;
    const double latitude = parts.at(0).trimmed().toDouble(&latitudeRead);
    const double longitude = parts.at(1).trimmed().toDouble(&longitudeRead);
    if (!latitudeRead || !longitudeRead || std::abs(latitude) > 90.0 || std::abs(longitude) > 180.0)
        return {};
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("latitude"), QString::number(latitude, 'f', 4));
    query.addQueryItem(QStringLiteral("longitude"), QString::number(longitude, 'f', 4));
    query.addQueryItem(QStringLiteral("daily"), QStringLiteral("weather_code,temperature_2m_max,temperature_2m_min"));
    query.addQueryItem(QStringLiteral("temperature_unit"), QStringLiteral("celsius"));
    query.addQueryItem(QStringLiteral("timezone"), QStringLiteral("auto"));
    query.addQueryItem(QStringLiteral("forecast_days"), QStringLiteral("1"));
    url.setQuery(query);
    return url;
}

std::optional<DayForecast> parseReply(const QByteArray& reply, QString* error)
{
    const std::optional<QJsonObject> replied = WeatherService::replyObject(reply, maximumReplySize, error);
    if (!replied)
        return std::nullopt;
    const QJsonObject daily = replied->value(QStringLiteral("daily")).toObject();
    if (daily.isEmpty())
        return refuse(error, QStringLiteral("the reply has no daily forecast"));
    DayForecast forecast;
    std::optional<double> code = firstValue(daily, QStringLiteral("weather_code"));
    if (!code)
        code = firstValue(daily, QStringLiteral("weathercode"));
    if (code)
        forecast.type = typeForCode(*code);
    if (const std::optional<double> low = firstValue(daily, QStringLiteral("temperature_2m_min")))
        forecast.minTemp = wholeDegrees(*low);
    if (const std::optional<double> high = firstValue(daily, QStringLiteral("temperature_2m_max")))
        forecast.maxTemp = wholeDegrees(*high);
    return forecast;
}

int weatherTypeForCode(int code)
{
    // The service's codes (WMO 4677, as the forecast reports them) to the diary's weather types.
    static const std::map<int, int> types{
        {0, 1},   // clear sky: sunny
        {1, 2},   // mainly clear: mostly sunny
        {2, 3},   // partly cloudy: partly sunny
        {3, 7},   // overcast: cloudy
        {45, 11}, // fog
        {48, 11}, // depositing rime fog
        {51, 12}, // light drizzle: showers
        {53, 12}, // drizzle
        {55, 12}, // dense drizzle
        {56, 26}, // freezing drizzle: freezing rain
        {57, 26},
        {61, 18}, // slight rain: rain
        {63, 18},
        {65, 18},
        {66, 26}, // freezing rain
        {67, 26},
        {71, 22}, // slight snow fall: snow
        {73, 22},
        {75, 22},
        {77, 19}, // snow grains: flurries
        {80, 14}, // slight rain showers: partly sunny with showers
        {81, 12}, // rain showers: showers
        {82, 13}, // violent rain showers: mostly cloudy with showers
        {85, 21}, // slight snow showers: partly sunny with flurries
        {86, 23}, // heavy snow showers: mostly cloudy with snow
        {95, 15}, // thunderstorm
        {96, 16}, // thunderstorm with hail: mostly cloudy with thunderstorms
        {99, 16},
    };
    const auto found = types.find(code);
    return found == types.end() ? missingValue : found->second;
}

} // namespace WeatherForecast
