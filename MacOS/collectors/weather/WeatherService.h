#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QUrl>

#include <optional>

// What the weather service's parts (forecast, place search) share: each address is a setting
// among the sources' settings, of which only http and https count, and each reply is one JSON
// object of limited size.
namespace WeatherService {

// The configured address of the key, else the default.
QUrl configured(const QString& key, const QString& defaultAddress);

// The service's address with the path behind its own path; invalid for an address that is no
// web address.
QUrl withPath(const QUrl& service, const QString& path);

// The reply's object; nothing, with the reason, for a reply larger than the limit or one that
// is no JSON object.
std::optional<QJsonObject> replyObject(const QByteArray& reply, qint64 maximumSize, QString* error);

} // namespace WeatherService
