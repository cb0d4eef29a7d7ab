#include "WebFetch.h"

#include "platform/foundation/WebAddress.h"

#include <QNetworkReply>

namespace sources::WebFetch {
namespace {

const char* const tooLargeProperty = "lorvendaleTooLarge";
const char* const refusedTargetProperty = "lorvendaleRefusedTarget";
const char* const redirectsProperty = "lorvendaleRedirects";
const char* const maximumSizeProperty = "lorvendaleMaximumSize";

} // namespace

QNetworkRequest request(const QUrl& url)
{
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(maximumRedirects);
    request.setTransferTimeout(transferTimeoutMilliseconds);
    return request;
}

void guard(QNetworkReply* reply, qint64 maximumSize)
{
    QObject::connect(reply, &QNetworkReply::redirected, reply, [reply](const QUrl& target) {
        reply->setProperty(redirectsProperty, reply->property(redirectsProperty).toInt() + 1);
        if (foundation::isWebAddress(target)) {
            Q_EMIT reply->redirectAllowed();
        } else {
            reply->setProperty(refusedTargetProperty, target);
            reply->abort();
        }
    });
    reply->setProperty(maximumSizeProperty, maximumSize);
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply, maximumSize](qint64 received, qint64 total) {
        if (received > maximumSize || total > maximumSize) {
            reply->setProperty(tooLargeProperty, true);
            reply->abort();
        }
    });
}

bool wasTooLarge(const QNetworkReply* reply)
{
    return reply->property(tooLargeProperty).toBool();
}

QString failureOf(const QNetworkReply* reply)
{
    if (wasTooLarge(reply))
        return QStringLiteral("the reply is larger than %1 bytes").arg(reply->property(maximumSizeProperty).toLongLong());
    const QVariant refused = reply->property(refusedTargetProperty);
    if (refused.isValid())
        return QStringLiteral("the server sent the request on to '%1', which is no http or https address").arg(refused.toUrl().toString());
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QUrl location = reply->header(QNetworkRequest::LocationHeader).toUrl();
    if (status >= 300 && status <= 399 && location.isValid() && !foundation::isWebAddress(reply->url().resolved(location)))
        return QStringLiteral("the server sent the request on to '%1', which is no http or https address").arg(location.toString());
    const int redirects = reply->property(redirectsProperty).toInt();
    if (redirects >= maximumRedirects || reply->error() == QNetworkReply::TooManyRedirectsError)
        return QStringLiteral("the server sent the request on %1 times without an answer (a redirect loop?), last to '%2'").arg(redirects).arg(reply->url().toString());
    if (reply->error() != QNetworkReply::NoError) {
        QString reason = reply->errorString().trimmed();
        // Some of the network layer's texts end where their reason would stand.
        if (reason.isEmpty() || reason.endsWith(QLatin1Char(':'))) {
            const QByteArray encoding = reply->rawHeader("Content-Encoding");
            const QString detail = !encoding.isEmpty() ? QStringLiteral("the reply's content, encoded as '%1', is damaged").arg(QString::fromLatin1(encoding))
                                                       : QStringLiteral("network error %1").arg(int(reply->error()));
            reason = reason.isEmpty() ? detail : reason + QLatin1Char(' ') + detail;
        }
        return status > 0 ? QStringLiteral("%1 (status %2)").arg(reason).arg(status) : reason;
    }
    if (status != 0 && (status < 200 || status > 299)) {
        // A loop of redirects may end this way too.
        if (redirects > 0)
            return QStringLiteral("the server sent the request on %1 times, last to '%2', and then answered with status %3 and nothing to read")
                .arg(redirects)
                .arg(reply->url().toString())
                .arg(status);
        return QStringLiteral("the server answered with status %1 and nothing to read").arg(status);
    }
    return {};
}

} // namespace sources::WebFetch
