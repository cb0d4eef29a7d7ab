#include "FeedClient.h"

#include "WebFetch.h"

#include "platform/foundation/PlatformLog.h"
#include "platform/foundation/WebAddress.h"
#include "platform/objectstore/Sqlite.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace sources {
namespace {

QVariant moment(const QDateTime& date)
{
    return date.isValid() ? QVariant(date.toMSecsSinceEpoch()) : QVariant();
}

QDateTime momentOf(const store::sqlite::Statement& statement, int column)
{
    return statement.isNull(column) ? QDateTime() : QDateTime::fromMSecsSinceEpoch(statement.int64(column), Qt::UTC);
}

Feed feedOf(const store::sqlite::Statement& row)
{
    return {QUrl(row.text(0)), row.text(1), momentOf(row, 2), momentOf(row, 3)};
}

} // namespace

FeedClient::FeedClient(const QString& databasePath, QObject* parent)
    : QObject(parent)
    , m_network(new QNetworkAccessManager(this))
{
    qRegisterMetaType<sources::Feed>();
    QDir().mkpath(QFileInfo(databasePath).absolutePath());
    foundation::Error error;
    m_database = store::sqlite::Connection::open(databasePath, store::sqlite::Connection::Mode::ReadWriteCreate, &error);
    if (!m_database || !createTables()) {
        qCWarning(foundation::lcPlatform, "the feed database '%s' cannot be opened; no feed is followed", qUtf8Printable(databasePath));
        m_database.reset();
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
}

bool FeedClient::createTables()
{
    foundation::Error error;
    return m_database->exec(QStringLiteral("CREATE TABLE IF NOT EXISTS feeds (url TEXT PRIMARY KEY, identifier TEXT NOT NULL, "
                                           "dateUpdated INTEGER, lastRefresh INTEGER)"),
                            &error)
        && m_database->exec(QStringLiteral("CREATE TABLE IF NOT EXISTS entries (feed TEXT NOT NULL, identifier TEXT NOT NULL, title TEXT, "
                                           "link TEXT, date INTEGER, dateUpdated INTEGER, PRIMARY KEY (feed, identifier))"),
                            &error);
}

QString FeedClient::identifierForURL(const QUrl& url)
{
    const QByteArray digest = QCryptographicHash::hash(url.toString(QUrl::FullyEncoded).toUtf8(), QCryptographicHash::Sha256);
    return QStringLiteral("Feed-") + QString::fromLatin1(digest.left(8).toHex());
}

QList<Feed> FeedClient::feeds() const
{
    QList<Feed> result;
    if (!m_database)
        return result;
    foundation::Error error;
    store::sqlite::Statement rows = m_database->prepare(QStringLiteral("SELECT url, identifier, dateUpdated, lastRefresh FROM feeds ORDER BY url"), &error);
    while (rows.isValid() && rows.step() == 100 /* SQLITE_ROW */)
        result.append(feedOf(rows));
    return result;
}

std::optional<Feed> FeedClient::feedWithURL(const QUrl& url) const
{
    for (const Feed& feed : feeds()) {
        if (feed.url == url)
            return feed;
    }
    return std::nullopt;
}

bool FeedClient::addFeed(const QUrl& url)
{
    if (!m_database || !foundation::isWebAddress(url))
        return false;
    foundation::Error error;
    if (!m_database->run(QStringLiteral("INSERT OR IGNORE INTO feeds (url, identifier) VALUES (?, ?)"),
                         {url.toString(QUrl::FullyEncoded), identifierForURL(url)}, &error))
        return false;
    QMetaObject::invokeMethod(this, [this, url] { refresh(url); }, Qt::QueuedConnection);
    return true;
}

void FeedClient::removeFeed(const QUrl& url)
{
    if (!m_database)
        return;
    if (const QPointer<QNetworkReply> reply = m_replies.take(url))
        reply->abort();
    foundation::Error error;
    const QString key = url.toString(QUrl::FullyEncoded);
    m_database->run(QStringLiteral("DELETE FROM entries WHERE feed = ?"), {key}, &error);
    m_database->run(QStringLiteral("DELETE FROM feeds WHERE url = ?"), {key}, &error);
}

QList<FeedEntry> FeedClient::entriesSortedByDateUpdated(const QUrl& url) const
{
    QList<FeedEntry> entries;
    if (!m_database)
        return entries;
    foundation::Error error;
    store::sqlite::Statement rows = m_database->prepare(
        QStringLiteral("SELECT identifier, title, link, date, dateUpdated FROM entries WHERE feed = ? ORDER BY dateUpdated DESC"), &error);
    if (!rows.isValid())
        return entries;
    rows.bind(1, url.toString(QUrl::FullyEncoded));
    while (rows.step() == 100 /* SQLITE_ROW */) {
        FeedEntry entry;
        entry.identifier = rows.text(0);
        entry.title = rows.text(1);
        entry.alternateURL = QUrl(rows.text(2));
        entry.date = momentOf(rows, 3);
        entry.localDateUpdated = momentOf(rows, 4);
        entries.append(entry);
    }
    return entries;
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

void FeedClient::noteRefresh(const QUrl& url, const QDateTime& when)
{
    foundation::Error error;
    m_database->run(QStringLiteral("UPDATE feeds SET lastRefresh = ? WHERE url = ?"), {moment(when), url.toString(QUrl::FullyEncoded)}, &error);
}

void FeedClient::finished(QNetworkReply* reply, const QUrl& url)
{
    reply->deleteLater();
    if (m_replies.value(url) == reply)
        m_replies.remove(url);
    const std::optional<Feed> known = feedWithURL(url);
    if (!known)
        return; // removed meanwhile
    noteRefresh(url, QDateTime::currentDateTimeUtc());
    const Feed feed = *feedWithURL(url);

    QString failure;
    std::optional<FeedData> data;
    if (WebFetch::wasTooLarge(reply))
        failure = QStringLiteral("the feed is larger than %1 bytes").arg(FeedParser::maximumDocumentSize);
    else if (reply->error() != QNetworkReply::NoError)
        failure = reply->errorString();
    else
        data = FeedParser::parse(reply->readAll(), &failure);

    QList<FeedEntry> added;
    QList<FeedEntry> updated;
    if (data && !store(feed, *data, &added, &updated, &failure))
        data.reset();
    if (!data) {
        qCInfo(foundation::lcPlatform, "the feed '%s' could not be read: %s", qUtf8Printable(url.toString()), qUtf8Printable(failure));
        Q_EMIT feedDidEndRefresh(feed, failure);
        return;
    }
    const Feed stored = feedWithURL(url).value_or(feed);
    if (!added.isEmpty())
        Q_EMIT didAddEntries(stored, added);
    if (!updated.isEmpty())
        Q_EMIT didUpdateEntries(stored, updated);
    Q_EMIT feedDidEndRefresh(stored, QString());
}

bool FeedClient::store(const Feed& feed, const FeedData& data, QList<FeedEntry>* added, QList<FeedEntry>* updated, QString* error)
{
    const QString feedKey = feed.url.toString(QUrl::FullyEncoded);
    QHash<QString, FeedEntry> known;
    for (const FeedEntry& entry : entriesSortedByDateUpdated(feed.url))
        known.insert(entry.identifier, entry);

    const QDateTime now = QDateTime::currentDateTimeUtc();
    foundation::Error failure;
    store::sqlite::Transaction transaction(*m_database);
    if (!transaction.begin(&failure)) {
        *error = failure.localizedDescription();
        return false;
    }
    QSet<QString> present;
    for (const FeedEntryData& data : data.entries) {
        if (present.contains(data.identifier))
            continue; // a feed that names an entry twice: the first counts
        present.insert(data.identifier);
        FeedEntry entry;
        static_cast<FeedEntryData&>(entry) = data;
        entry.localDateUpdated = now;
        const auto previous = known.constFind(data.identifier);
        if (previous != known.cend()) {
            if (previous->title == data.title && previous->alternateURL == data.alternateURL && previous->date == data.date)
                continue;
            updated->append(entry);
        } else {
            added->append(entry);
        }
        if (!m_database->run(QStringLiteral("INSERT OR REPLACE INTO entries (feed, identifier, title, link, date, dateUpdated) VALUES (?, ?, ?, ?, ?, ?)"),
                             {feedKey, entry.identifier, entry.title, entry.alternateURL.toString(QUrl::FullyEncoded), moment(entry.date), moment(now)},
                             &failure)) {
            *error = failure.localizedDescription();
            return false;
        }
    }
    // Entries the feed no longer carries are forgotten; should one come back, it is new again.
    for (auto entry = known.cbegin(); entry != known.cend(); ++entry) {
        if (!present.contains(entry.key()))
            m_database->run(QStringLiteral("DELETE FROM entries WHERE feed = ? AND identifier = ?"), {feedKey, entry.key()}, &failure);
    }
    if (!added->isEmpty() || !updated->isEmpty())
        m_database->run(QStringLiteral("UPDATE feeds SET dateUpdated = ? WHERE url = ?"), {moment(now), feedKey}, &failure);
    if (!transaction.commit(&failure)) {
        added->clear();
        updated->clear();
        *error = failure.localizedDescription();
        return false;
    }
    return true;
}

} // namespace sources
