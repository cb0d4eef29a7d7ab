#include "FeedClient.h"

#include "WebFetch.h"

#include "platform/foundation/PlatformLog.h"
#include "platform/foundation/WebAddress.h"

#include <QCryptographicHash>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace sources {
namespace {

QString keyOf(const QUrl& url)
{
    return url.toString(QUrl::FullyEncoded);
}

} // namespace

FeedClient::FeedClient(const QString& databasePath, QObject* parent)
    : QObject(parent)
    , m_network(new QNetworkAccessManager(this))
{
    qRegisterMetaType<sources::Feed>();
    QString failure;
    m_database = FeedStore::open(databasePath, &failure);
    if (!m_database) {
        qCWarning(foundation::lcPlatform, "the feed database '%s' cannot be opened (%s); no feed is followed", qUtf8Printable(databasePath),
                  qUtf8Printable(failure));
    } else {
        for (const Feed& feed : m_database->feeds())
            m_feeds.insert(keyOf(feed.url), feed);
        m_databaseThread.setObjectName(QStringLiteral("FeedDatabase"));
        m_databaseContext = new QObject;
        m_databaseContext->moveToThread(&m_databaseThread);
        connect(&m_databaseThread, &QThread::finished, m_databaseContext, &QObject::deleteLater);
        m_databaseThread.start();
    }
    m_checkTimer.setInterval(checkIntervalMilliseconds);
    connect(&m_checkTimer, &QTimer::timeout, this, [this] { refreshDueFeeds(); });
}

FeedClient::~FeedClient()
{
    for (const QPointer<QNetworkReply>& reply : std::as_const(m_replies)) {
        if (reply)
            reply->abort();
    }
    // What was handed to the database is written before it closes: the thread ends after the
    // work queued before, where quit() would drop it.
    if (m_databaseContext)
        QMetaObject::invokeMethod(m_databaseContext, [] { QThread::currentThread()->quit(); }, Qt::QueuedConnection);
    m_databaseThread.wait();
}

void FeedClient::onDatabase(std::function<void(FeedStore&)> work)
{
    if (!m_database)
        return;
    QMetaObject::invokeMethod(m_databaseContext, [database = m_database.get(), work = std::move(work)] { work(*database); }, Qt::QueuedConnection);
}

QString FeedClient::identifierForURL(const QUrl& url)
{
    const QByteArray digest = QCryptographicHash::hash(keyOf(url).toUtf8(), QCryptographicHash::Sha256);
    return QStringLiteral("Feed-") + QString::fromLatin1(digest.left(8).toHex());
}

QList<Feed> FeedClient::feeds() const
{
    return m_feeds.values();
}

std::optional<Feed> FeedClient::feedWithURL(const QUrl& url) const
{
    const auto feed = m_feeds.constFind(keyOf(url));
    return feed == m_feeds.cend() ? std::nullopt : std::optional<Feed>(*feed);
}

bool FeedClient::addFeed(const QUrl& url)
{
    if (!m_database || !foundation::isWebAddress(url))
        return false;
    if (!m_feeds.contains(keyOf(url))) {
        const Feed feed{url, identifierForURL(url), {}, {}};
        m_feeds.insert(keyOf(url), feed);
        onDatabase([feed](FeedStore& database) { database.addFeed(feed); });
    }
    QMetaObject::invokeMethod(this, [this, url] { refresh(url); }, Qt::QueuedConnection);
    return true;
}

void FeedClient::removeFeed(const QUrl& url)
{
    if (const QPointer<QNetworkReply> reply = m_replies.take(url))
        reply->abort();
    if (m_feeds.remove(keyOf(url)) > 0)
        onDatabase([url](FeedStore& database) { database.removeFeed(url); });
}

void FeedClient::entriesUpdatedSince(const QUrl& url, const QDateTime& since, std::function<void(const QList<FeedEntry>&)> receive)
{
    QPointer<FeedClient> client(this);
    onDatabase([client, url, since, receive = std::move(receive)](FeedStore& database) {
        const QList<FeedEntry> entries = database.entriesUpdatedSince(url, since);
        if (client)
            QMetaObject::invokeMethod(client, [receive, entries] { receive(entries); }, Qt::QueuedConnection);
    });
}

void FeedClient::entriesStored(const QUrl& url, const QList<FeedEntry>& entries)
{
    const auto feed = m_feeds.find(keyOf(url));
    if (feed == m_feeds.end() || entries.isEmpty())
        return;
    for (const FeedEntry& entry : entries) {
        if (!feed->localDateUpdated.isValid() || entry.localDateUpdated > feed->localDateUpdated)
            feed->localDateUpdated = entry.localDateUpdated;
    }
    onDatabase([url, entries](FeedStore& database) {
        QString failure;
        if (!database.storeEntries(url, entries, &failure))
            qCWarning(foundation::lcPlatform, "the stored entries of '%s' cannot be noted (%s); they are told again", qUtf8Printable(url.toString()),
                      qUtf8Printable(failure));
    });
}

void FeedClient::refreshSoon(const QUrl& url)
{
    const auto feed = m_feeds.find(keyOf(url));
    if (feed == m_feeds.end())
        return;
    feed->lastRefresh = QDateTime();
    onDatabase([url](FeedStore& database) { database.noteRefresh(url, QDateTime()); });
}

void FeedClient::setRefreshesInBackground(bool on, double intervalSeconds)
{
    m_intervalSeconds = intervalSeconds;
    if (!on) {
        m_checkTimer.stop();
        return;
    }
    m_checkTimer.start();
    QMetaObject::invokeMethod(this, [this] { refreshDueFeeds(); }, Qt::QueuedConnection);
}

void FeedClient::refreshDueFeeds()
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (const Feed& feed : feeds()) {
        // A last fetch in the future (the clock was set back) counts as due.
        if (!feed.lastRefresh.isValid() || feed.lastRefresh > now || feed.lastRefresh.secsTo(now) >= qint64(m_intervalSeconds))
            refresh(feed.url);
    }
}

void FeedClient::refreshAll()
{
    for (const Feed& feed : feeds())
        refresh(feed.url);
}

void FeedClient::refresh(const QUrl& url)
{
    const std::optional<Feed> feed = feedWithURL(url);
    if (!feed || m_replies.value(url))
        return;
    QNetworkReply* reply = m_network->get(WebFetch::request(url));
    m_replies.insert(url, reply);
    WebFetch::guard(reply, FeedParser::maximumDocumentSize);
    connect(reply, &QNetworkReply::finished, this, [this, reply, url] { finished(reply, url); });
    Q_EMIT feedDidBeginRefresh(*feed);
}

void FeedClient::finished(QNetworkReply* reply, const QUrl& url)
{
    reply->deleteLater();
    if (m_replies.value(url) == reply)
        m_replies.remove(url);
    const auto known = m_feeds.find(keyOf(url));
    if (known == m_feeds.end())
        return; // removed meanwhile
    const QDateTime now = QDateTime::currentDateTimeUtc();
    known->lastRefresh = now;
    onDatabase([url, now](FeedStore& database) { database.noteRefresh(url, now); });

    const QString failure = WebFetch::failureOf(reply);
    if (!failure.isEmpty()) {
        compared(url, now, failure, {});
        return;
    }
    // Reading and comparing a large feed takes longer than a turn of the main thread may.
    ++m_comparing;
    QPointer<FeedClient> client(this);
    onDatabase([client, url, now, document = reply->readAll()](FeedStore& database) {
        QString failure;
        FeedChanges changes;
        if (const std::optional<FeedData> data = FeedParser::parse(document, &failure))
            database.compare(url, *data, now, &changes, &failure);
        if (client) {
            QMetaObject::invokeMethod(
                client,
                [client, url, now, failure, changes] {
                    --client->m_comparing;
                    client->compared(url, now, failure, changes);
                },
                Qt::QueuedConnection);
        }
    });
}

void FeedClient::compared(const QUrl& url, const QDateTime& fetched, const QString& failure, const FeedChanges& changes)
{
    const std::optional<Feed> known = feedWithURL(url);
    if (!known)
        return; // removed meanwhile
    if (!failure.isEmpty()) {
        qCInfo(foundation::lcPlatform, "the feed '%s' could not be read: %s", qUtf8Printable(url.toString()), qUtf8Printable(failure));
        Q_EMIT feedDidEndRefresh(*known, failure);
        return;
    }
    // The report carries the moment of this fetch, which becomes the feed's once its entries
    // are stored.
    Feed reported = *known;
    if (!changes.added.isEmpty() || !changes.updated.isEmpty())
        reported.localDateUpdated = fetched;
    if (!changes.added.isEmpty())
        Q_EMIT didAddEntries(reported, changes.added);
    if (!changes.updated.isEmpty())
        Q_EMIT didUpdateEntries(reported, changes.updated);
    Q_EMIT feedDidEndRefresh(reported, QString());
}

} // namespace sources
