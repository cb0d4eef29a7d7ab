#include "NewsConfigurationItem.h"

#include "Core/elementsettings/NewsElementConfigurationNode.h"
#include "platform/foundation/WebAddress.h"
#include "platform/sources/FeedDiscovery.h"
#include "platform/sources/FeedParser.h"

#include <QLoggingCategory>

#include <algorithm>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace {

Q_LOGGING_CATEGORY(newsConfiguration, "lorvendale.preferences.news")

bool isFeedMediaType(const QString& type)
{
    return type == QLatin1String("text/xml") || type == QLatin1String("application/atom+xml") || type == QLatin1String("application/rss+xml")
        || type == QLatin1String("application/xml");
}

} // namespace

NewsConfigurationItem::NewsConfigurationItem(const QVariantMap& feedInfo, QNetworkAccessManager* network, QObject* parent)
    : QObject(parent)
    , m_feedInfo(feedInfo)
    , m_network(network)
{
    m_ticker.setInterval(tickMilliseconds);
    connect(&m_ticker, &QTimer::timeout, this, &NewsConfigurationItem::tick);
    setUrl(m_feedInfo.value(NewsElementConfigurationNode::urlKey).toString());
}

NewsConfigurationItem::~NewsConfigurationItem()
{
    dispose();
}

QUrl NewsConfigurationItem::requestAddress(const QString& typed)
{
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return {};
    if (text.startsWith(QLatin1String("feed://"), Qt::CaseInsensitive))
        return QUrl(QStringLiteral("http://") + text.mid(7));
    if (text.contains(QLatin1String("://")))
        return QUrl(text);
    return QUrl(QStringLiteral("http://%1").arg(text));
}

QString NewsConfigurationItem::url() const
{
    return m_feedInfo.value(NewsElementConfigurationNode::urlKey).toString();
}

void NewsConfigurationItem::setUrl(const QString& url)
{
    if (url.isNull())
        m_feedInfo.remove(NewsElementConfigurationNode::urlKey);
    else
        m_feedInfo.insert(NewsElementConfigurationNode::urlKey, url);
    cancelRequest();
    if (url.trimmed().isEmpty()) {
        // What was found before stays with the entry.
        m_state = noAddress;
        Q_EMIT changed();
        return;
    }
    startCheck();
    Q_EMIT changed();
}

void NewsConfigurationItem::startCheck()
{
    m_state = -1;
    m_requestURL = requestAddress(url());
    m_actualRequestURL = m_requestURL;
    m_receivedData.clear();
    m_possibleFeeds.clear();
    m_currentFeed.clear();
    m_ticker.start();
    // Only the web's own schemes are fetched, also after redirects.
    if (!foundation::isWebAddress(m_requestURL) || !m_network) {
        qCInfo(newsConfiguration) << "not a web address:" << m_requestURL.toString();
        fail();
        return;
    }
    QNetworkRequest request(m_requestURL);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(10);
    request.setTransferTimeout(transferTimeoutMilliseconds);
    QNetworkReply* reply = m_network->get(request);
    m_reply = reply;
    connect(reply, &QNetworkReply::redirected, this, [this, reply](const QUrl& target) {
        if (!foundation::isWebAddress(target)) {
            qCInfo(newsConfiguration) << "redirect refused:" << target.toString();
            reply->abort();
            return;
        }
        m_requestURL = target;
        Q_EMIT reply->redirectAllowed();
    });
    connect(reply, &QNetworkReply::readyRead, this, &NewsConfigurationItem::readSome);
    connect(reply, &QNetworkReply::finished, this, &NewsConfigurationItem::finished);
}

void NewsConfigurationItem::cancelRequest()
{
    m_ticker.stop();
    if (QNetworkReply* reply = m_reply.data()) {
        m_reply = nullptr;
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
}

void NewsConfigurationItem::tick()
{
    --m_state;
    Q_EMIT changed();
}

void NewsConfigurationItem::readSome()
{
    if (!m_reply)
        return;
    m_receivedData += m_reply->readAll();
    if (m_receivedData.size() > maximumReplySize) {
        qCInfo(newsConfiguration) << "the reply is larger than" << maximumReplySize << "bytes";
        cancelRequest();
        m_receivedData.clear();
        fail();
    }
}

void NewsConfigurationItem::fail()
{
    m_ticker.stop();
    m_state = checkFailed;
    m_possibleFeeds.clear();
    m_currentFeed.clear();
    Q_EMIT changed();
}

void NewsConfigurationItem::finished()
{
    QNetworkReply* reply = m_reply.data();
    if (!reply)
        return;
    readSome();
    if (!m_reply)
        return;
    m_reply = nullptr;
    reply->deleteLater();
    m_ticker.stop();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError || status != 200) {
        qCInfo(newsConfiguration) << "check failed:" << status << reply->errorString();
        fail();
        return;
    }
    evaluate(reply->rawHeader("Content-Type"),
             std::exchange(m_receivedData, {}));
}

void NewsConfigurationItem::evaluate(const QByteArray& contentType, const QByteArray& body)
{
    const std::optional<sources::ContentType> type = sources::FeedDiscovery::parseContentType(contentType);
    if (!type) {
        qCInfo(newsConfiguration) << "the reply says not what it is";
        fail();
        return;
    }
    if (type->mediaType == QLatin1String("text/html")) {
        QString error;
        const std::optional<QList<sources::AnnouncedFeed>> feeds = sources::FeedDiscovery::announcedFeeds(body, type->charset, m_requestURL, &error);
        if (!feeds || feeds->isEmpty()) {
            qCInfo(newsConfiguration) << "no feed on the page:" << (feeds ? QStringLiteral("none linked") : error);
            fail();
            return;
        }
        QList<std::pair<QString, QUrl>> table;
        for (const sources::AnnouncedFeed& feed : *feeds) {
            // A later link of the same title replaces the earlier one.
            const auto same = std::find_if(table.begin(), table.end(), [&feed](const auto& entry) { return entry.first == feed.title; });
            if (same != table.end())
                same->second = feed.address;
            else
                table.append({feed.title, feed.address});
        }
        foundFeeds(table);
        return;
    }
    if (isFeedMediaType(type->mediaType)) {
        QString error;
        const std::optional<sources::FeedData> feed = sources::FeedParser::parse(body, &error);
        if (!feed || feed->title.trimmed().isEmpty()) {
            qCInfo(newsConfiguration) << "error parsing feed:" << (feed ? QStringLiteral("it has no title") : error);
            fail();
            return;
        }
        foundFeeds({{feed->title.simplified(), m_requestURL}});
        return;
    }
    qCInfo(newsConfiguration) << "neither page nor feed:" << type->mediaType;
    fail();
}

void NewsConfigurationItem::foundFeeds(const QList<std::pair<QString, QUrl>>& feeds)
{
    m_possibleFeeds = feeds;
    const QString stored = m_feedInfo.value(NewsElementConfigurationNode::actualUrlKey).toString();
    QString chosen;
    for (const auto& [title, address] : feeds) {
        if (!stored.isEmpty() && address.toString() == stored)
            chosen = title;
    }
    m_state = feedFound;
    setCurrentFeed(chosen.isEmpty() ? feeds.first().first : chosen);
}

QStringList NewsConfigurationItem::possibleFeeds() const
{
    QStringList titles;
    for (const auto& [title, address] : m_possibleFeeds)
        titles.append(title);
    return titles;
}

void NewsConfigurationItem::setCurrentFeed(const QString& title)
{
    m_currentFeed = title;
    const auto found = std::find_if(m_possibleFeeds.cbegin(), m_possibleFeeds.cend(), [&title](const auto& feed) { return feed.first == title; });
    if (found == m_possibleFeeds.cend() || title.isEmpty())
        m_feedInfo.remove(NewsElementConfigurationNode::actualUrlKey);
    else
        m_feedInfo.insert(NewsElementConfigurationNode::actualUrlKey, found->second.toString());
    Q_EMIT changed();
}

void NewsConfigurationItem::dispose()
{
    cancelRequest();
}
