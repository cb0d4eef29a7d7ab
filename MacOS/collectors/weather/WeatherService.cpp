#include "WeatherService.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/WebAddress.h"
#include "platform/sources/SourceSettings.h"

#include <QJsonDocument>

namespace WeatherService {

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

std::optional<QJsonObject> replyObject(const QByteArray& reply, qint64 maximumSize, QString* error)
{
    const auto refuse = [error](const QString& why) -> std::optional<QJsonObject> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    if (reply.size() > maximumSize)
        return refuse(QStringLiteral("the reply is larger than %1 bytes").arg(maximumSize));
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(reply, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return refuse(QStringLiteral("the reply is no JSON document: %1").arg(parseError.errorString()));
    if (!document.isObject())
        return refuse(QStringLiteral("the reply is no object"));
    return document.object();
}

} // namespace WeatherService
