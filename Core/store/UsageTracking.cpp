#include "UsageTracking.h"

#include "ApplicationSupportDirectory.h"

#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/PropertyListFile.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/WebAddress.h"
#include "platform/system/StandardLocations.h"

#include <QDir>
#include <QCoreApplication>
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
    if (!foundation::isWebAddress(url))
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

void UsageTracking::sendData(std::function<void()> finished)
{
    const auto done = [&finished] {
        if (finished)
            finished();
    };
    QFile file(m_path);
    if (!file.exists())
        return done();
    if (!file.open(QIODevice::ReadOnly)) {
        error(QStringLiteral("error sending data: %@"), file.errorString());
        return done();
    }
    const QByteArray body = file.readAll();
    file.close();

    const QUrl address = uploadAddress(session_id());
    if (!address.isValid()) {
        error(QStringLiteral("error sending data: %@"), QStringLiteral("no diagnostics service is configured"));
        return done();
    }
    // Lives until the answer came, and goes with the application at the latest.
    auto* network = new QNetworkAccessManager(QCoreApplication::instance());
    QNetworkRequest request(address);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("text/plain; charset=utf-8"));
    request.setTransferTimeout(uploadTimeoutMilliseconds);
    QNetworkReply* reply = network->post(request, body);
    // A copy of the tracker answers: the caller's may be gone by then.
    QObject::connect(reply, &QNetworkReply::finished, network, [tracker = *this, network, reply, body, finished = std::move(finished)] {
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        const QString failure = reply->errorString();
        network->deleteLater();
        if (!status.isValid()) {
            tracker.error(QStringLiteral("error sending data: %@"), failure);
        } else {
            // The service has what was sent: it goes, whatever the service answered.
            tracker.removeSentEntries(body);
            if (status.toInt() != 200)
                tracker.error(QStringLiteral("server responding with code %d"), status.toInt());
        }
        if (finished)
            finished();
    });
}

void UsageTracking::removeSentEntries(const QByteArray& sent) const
{
    const QString& path = m_path;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error(QStringLiteral("error deleting file: %@"), path);
        return;
    }
    const QByteArray now = file.readAll();
    file.close();
    // Entries are only ever appended: what was written during the upload follows what was sent.
    if (now.size() > sent.size() && now.startsWith(sent)) {
        QString why;
        if (!foundation::AtomicFile::replace(path, now.mid(sent.size()), &why))
            error(QStringLiteral("error deleting file: %@ (%@)"), path, why);
        return;
    }
    if (!QFile::remove(path))
        error(QStringLiteral("error deleting file: %@"), path);
}
