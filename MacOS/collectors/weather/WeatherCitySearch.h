#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

// The place search of the weather service: Open-Meteo's geocoding, asked for the places whose
// name matches a text. A place's "location" is what the forecast asks for: latitude and
// longitude, "52.5244,13.4105".
namespace WeatherCitySearch {

// The settings key (among the sources' settings) of the search's address.
inline const QString serviceAddressKey = QStringLiteral("WeatherGeocodingServiceURL");
inline const QString defaultServiceAddress = QStringLiteral("https://geocoding-api.open-meteo.com");
// Larger replies are no list of places.
inline constexpr qint64 maximumReplySize = 1024 * 1024;
// Places asked for, and the most a reply may list.
inline constexpr int requestedCount = 20;
inline constexpr int maximumPlaces = 100;

struct Place {
    QString name;
    // The region and the country, as far as the reply names them.
    QString state;
    QString location;
    // The place's rank in the reply, from 1: the order to show.
    int cnt = 0;

    bool operator==(const Place&) const = default;
};

// The configured address; only http and https count, else the default.
QUrl serviceAddress();

// The request for the text, sent as UTF-8 so that every script can be searched; invalid for an
// empty text or an address that is not usable.
QUrl requestURL(const QUrl& service, const QString& text);

// The places of the reply, in the order to show; nothing, with the reason, when the reply is no
// list of places. A reply without results is an empty list; entries without name or position
// are skipped.
std::optional<QList<Place>> parseReply(const QByteArray& reply, QString* error = nullptr);

// The location text of a position; empty for one outside the globe.
QString locationFor(double latitude, double longitude);

} // namespace WeatherCitySearch
