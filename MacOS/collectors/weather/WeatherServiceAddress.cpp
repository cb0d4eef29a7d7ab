#include "WeatherServiceAddress.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/WebAddress.h"
#include "platform/sources/SourceSettings.h"

namespace WeatherServiceAddress {

QUrl configured(const QString& key, const QString& defaultAddress)
{
    foundation::UserDefaults& settings = sources::SourceSettings::defaults();
    settings.synchronize();
    const QUrl address(settings.string(key).trimmed(), QUrl::StrictMode);
    return foundation::isWebAddress(address) ? address : QUrl(defaultAddress);
}

QUrl withPath(const QUrl& service, const QString& path)
{
    if (!foundation::isWebAddress(service))
        return {};
    QUrl url = service;
    QString base = url.path();
    if (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    url.setPath(base + path);
    return url;
}

} // namespace WeatherServiceAddress
