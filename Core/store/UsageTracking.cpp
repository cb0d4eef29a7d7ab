#include "UsageTracking.h"

#include "ApplicationSupportDirectory.h"

#include "platform/foundation/PropertyListFile.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/system/StandardLocations.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>
#include <QUrlQuery>
#include <QUuid>

namespace {

const QString sessionKey = QStringLiteral("session_id");
constexpr int uploadTimeoutMilliseconds = 30000;

// The upload address, or an invalid one when no usable service is configured.
QUrl uploadAddress(const QString& sessionId)
{
    QUrl url(foundation::UserDefaults::standard().string(UsageTracking::serviceAddressKey));
    if (!url.isValid() || (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http")) || url.host().isEmpty())
        return {};
    url.setPath(QStringLiteral("/data"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("appid"), QStringLiteral("ZAVO"));
    query.addQueryItem(QStringLiteral("userid"), QString::fromLatin1(QUrl::toPercentEncoding(sessionId)));
    url.setQuery(query);
    return url;
}

} // namespace

UsageTracking& UsageTracking::sharedTracker()
{
    static UsageTracking tracker;
    return tracker;
}

UsageTracking::UsageTracking()
    : m_path(QDir(ApplicationSupportDirectory::path()).filePath(QStringLiteral("usage.log")))
{
}

void UsageTracking::info(const QString& message) const
{
    if (message.isNull())
        return;
    QFile file(m_path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        error(QStringLiteral("unable to write to file"));
        return;
    }
    // One write per entry, so that entries of several threads do not interleave.
    file.write(message.toUtf8() + '\n');
}

bool UsageTracking::hasUnsentData() const
{
    return QFile::exists(m_path);
}

QString UsageTracking::session_id() const
{
    const QString domain = foundation::UserDefaults::standard().value(sharedDomainKey).toString();
    foundation::PropertyListFile shared(sys::StandardLocations::preferencesDomainFile(domain.isEmpty() ? defaultSharedDomain : domain));
    QString identifier = shared.value(sessionKey).toString();
    if (identifier.isEmpty()) {
        identifier = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
        shared.setValue(sessionKey, identifier);
        QString reason;
        if (!shared.synchronize(&reason))
            error(QStringLiteral("unable to store the session identifier: %@"), reason);
    }
    return identifier;
}

void UsageTracking::sendData()
{
    QFile file(m_path);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly)) {
        error(QStringLiteral("error sending data: %@"), file.errorString());
        return;
    }
    const QByteArray body = file.readAll();
    file.close();

    const QUrl address = uploadAddress(session_id());
    if (!address.isValid()) {
        error(QStringLiteral("error sending data: %@"), QStringLiteral("no diagnostics service is configured"));
        return;
    }
    QNetworkAccessManager network;
    QNetworkRequest request(address);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("text/plain; charset=utf-8"));
    request.setTransferTimeout(uploadTimeoutMilliseconds);
    QNetworkReply* reply = network.post(request, body);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QString failure = reply->errorString();
    reply->deleteLater();
    if (!status.isValid()) {
        error(QStringLiteral("error sending data: %@"), failure);
        return;
    }
    // The service has the log: it goes, whatever the service answered.
    if (!QFile::remove(m_path))
        error(QStringLiteral("error deleting file: %@"), m_path);
    if (status.toInt() != 200)
        error(QStringLiteral("server responding with code %d"), status.toInt());
}
