#include "WebFetch.h"

#include "platform/foundation/WebAddress.h"

#include <QNetworkReply>

namespace sources::WebFetch {
namespace {

const char* const tooLargeProperty = "lorvendaleTooLarge";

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
        if (foundation::isWebAddress(target))
            Q_EMIT reply->redirectAllowed();
        else
            reply->abort();
    });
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

} // namespace sources::WebFetch
