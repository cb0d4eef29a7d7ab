#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <optional>

// The weather service: Open-Meteo's forecast, asked for today's lowest and highest temperature
// (degrees Celsius) and weather code at a place. The place ("location" of the weather settings)
// is the service's identifier of it: its latitude and longitude, "52.52,13.41".
namespace WeatherForecast {

// The settings key (among the sources' settings) of the service's address.
inline const QString serviceAddressKey = QStringLiteral("WeatherServiceURL");
inline const QString defaultServiceAddress = QStringLiteral("https://api.open-meteo.com");
// Replies larger than this are no forecast of one day.
inline constexpr qint64 maximumReplySize = 256 * 1024;

// A value the reply lacks.
inline constexpr int missingValue = -2000;
// Temperatures beyond this many degrees either way are no forecast of this planet: missing.
inline constexpr int temperatureLimit = 100;

struct DayForecast {
    int type = missingValue;
    int minTemp = missingValue;
    int maxTemp = missingValue;

    bool isComplete() const { return type != missingValue && minTemp != missingValue && maxTemp != missingValue; }
};

// The configured service address; only http and https count, else the default.
QUrl serviceAddress();

// The request for the place; invalid when the location names no place or the address is not
// usable.
QUrl requestURL(const QUrl& service, const QString& location);

// The first day of the reply; nothing, with the reason, when the reply is no forecast. Values the
// reply lacks, and values no forecast can have, are missingValue.
std::optional<DayForecast> parseReply(const QByteArray& reply, QString* error = nullptr);

// The weather type of the diary for a code of the World Meteorological Organization's table
// that the service uses; missingValue for an unknown code.
int weatherTypeForCode(int code);

} // namespace WeatherForecast
