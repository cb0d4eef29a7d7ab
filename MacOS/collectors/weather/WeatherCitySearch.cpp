#include "WeatherCitySearch.h"

#include "WeatherService.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>
#include <cmath>

namespace WeatherCitySearch {
namespace {

std::optional<QList<Place>> refuse(QString* error, const QString& why)
{
    if (error)
        *error = why;
    return std::nullopt;
}

QString textOf(const QJsonObject& object, const QString& key)
{
    return object.value(key).toString().simplified();
}

} // namespace

QUrl serviceAddress()
{
    return WeatherService::configured(serviceAddressKey, defaultServiceAddress);
}

QUrl requestURL(const QUrl& service, const QString& text)
{
    const QString name = text.simplified();
    QUrl url = WeatherService::withPath(service, QStringLiteral("/v1/search"));
    if (name.isEmpty() || !url.isValid())
        return {};
    // Every byte but the unreserved ones escaped, so that "&", "#" or "+" stay part of the name.
    const QByteArray query = "name=" + QUrl::toPercentEncoding(name) + "&count=" + QByteArray::number(requestedCount) + "&format=json";
    url.setQuery(QString::fromLatin1(query), QUrl::StrictMode);
    return url;
}

QString locationFor(double latitude, double longitude)
{
    if (!std::isfinite(latitude) || !std::isfinite(longitude) || std::abs(latitude) > 90.0 || std::abs(longitude) > 180.0)
        return {};
    return QString::number(latitude, 'f', 4) + QLatin1Char(',') + QString::number(longitude, 'f', 4);
}

std::optional<QList<Place>> parseReply(const QByteArray& reply, QString* error)
{
    const std::optional<QJsonObject> replied = WeatherService::replyObject(reply, maximumReplySize, error);
    if (!replied)
        return std::nullopt;
    const QJsonObject& object = *replied;
    if (object.value(QStringLiteral("error")).toBool())
        return refuse(error, QStringLiteral("the service refused: %1").arg(textOf(object, QStringLiteral("reason"))));
    const QJsonValue results = object.value(QStringLiteral("results"));
    if (results.isUndefined() || results.isNull())
        return QList<Place>();
    if (!results.isArray())
        return refuse(error, QStringLiteral("the results are no list"));
    QList<Place> places;
    int rank = 0;
    for (const QJsonValue& value : results.toArray()) {
        if (places.size() >= maximumPlaces)
            break;
        ++rank;
        const QJsonObject entry = value.toObject();
        const QString name = textOf(entry, QStringLiteral("name"));
        const QJsonValue latitude = entry.value(QStringLiteral("latitude"));
        const QJsonValue longitude = entry.value(QStringLiteral("longitude"));
        if (name.isEmpty() || !latitude.isDouble() || !longitude.isDouble())
            continue;
        const QString location = locationFor(latitude.toDouble(), longitude.toDouble());
        if (location.isEmpty())
            continue;
        QStringList region;
        for (const QString& key : {QStringLiteral("admin1"), QStringLiteral("country")}) {
            const QString part = textOf(entry, key);
            if (!part.isEmpty() && part != name && !region.contains(part))
                region.append(part);
        }
        places.append({name, region.join(QStringLiteral(", ")), location, rank});
    }
    std::stable_sort(places.begin(), places.end(), [](const Place& a, const Place& b) { return a.cnt < b.cnt; });
    return places;
}

} // namespace WeatherCitySearch
