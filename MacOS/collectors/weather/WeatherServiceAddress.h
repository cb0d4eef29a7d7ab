#pragma once

#include <QString>
#include <QUrl>

// Where the weather service's parts are found: each address is a setting among the sources'
// settings, of which only http and https count.
namespace WeatherServiceAddress {

// The configured address of the key, else the default.
QUrl configured(const QString& key, const QString& defaultAddress);

// The service's address with the path behind its own path; invalid for an address that is no
// web address.
QUrl withPath(const QUrl& service, const QString& path);

} // namespace WeatherServiceAddress
