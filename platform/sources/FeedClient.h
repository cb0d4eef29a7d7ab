#pragma once

#include "FeedParser.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <memory>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

namespace store::sqlite {
class Connection;
}

namespace sources {

// An entry as the client keeps it: what the feed says, and when the client last saw it
// change (a moment, UTC).
struct FeedEntry : FeedEntryData {
    QDateTime localDateUpdated;
};

// A feed the client follows.
struct Feed {
    QUrl url;
    // A short text that names the feed for good: the same address always gives the same one.
    QString identifier;
    // When the client last saw an entry of the feed come or change (UTC); invalid before that.
    QDateTime localDateUpdated;
    // When the client last fetched the feed (UTC), successfully or not.
    QDateTime lastRefresh;
};

// Follows news feeds: fetches them over http or https now and then, and tells which entries
// are new and which changed since it last looked. Feeds and their entries are kept in a small
// database, so that after a restart only what is new is told again. Main thread.
class FeedClient : public QObject {
    Q_OBJECT
public:
    static constexpr int checkIntervalMilliseconds = 60 * 1000;

    // Opens (or makes) the database; a client whose database cannot be opened follows nothing.
    explicit FeedClient(const QString& databasePath, QObject* parent = nullptr);
    ~FeedClient() override;

    bool isOpen() const { return m_database != nullptr; }
    static QString identifierForURL(const QUrl& url);

    QList<Feed> feeds() const;
    std::optional<Feed> feedWithURL(const QUrl& url) const;
    // Follows a feed of an http or https address and fetches it soon; false for other addresses.
    bool addFeed(const QUrl& url);
    // Forgets the feed and its entries.
    void removeFeed(const QUrl& url);
    // The entries the client keeps of the feed, the latest changed first.
    QList<FeedEntry> entriesSortedByDateUpdated(const QUrl& url) const;

    // Fetches each feed whose last fetch is longer ago than the interval, and looks again
    // every minute; off: fetched only when asked.
    void setRefreshesInBackground(bool on, double intervalSeconds);
    void refresh(const QUrl& url);
    void refreshAll();
    bool isRefreshing() const { return !m_replies.isEmpty(); }

Q_SIGNALS:
    void feedDidBeginRefresh(const sources::Feed& feed);
    // With the reason when the fetch failed or the reply was no feed.
    void feedDidEndRefresh(const sources::Feed& feed, const QString& error);
    void didAddEntries(const sources::Feed& feed, const QList<sources::FeedEntry>& entries);
    void didUpdateEntries(const sources::Feed& feed, const QList<sources::FeedEntry>& entries);

private:
    bool createTables();
    void refreshDueFeeds();
    void finished(QNetworkReply* reply, const QUrl& url);
    void noteRefresh(const QUrl& url, const QDateTime& when);
    // Stores what the fetch brought; false when the database refused it.
    bool store(const Feed& feed, const FeedData& data, QList<FeedEntry>* added, QList<FeedEntry>* updated, QString* error);

    std::unique_ptr<store::sqlite::Connection> m_database;
    QNetworkAccessManager* m_network;
    QHash<QUrl, QPointer<QNetworkReply>> m_replies;
    QTimer m_checkTimer;
    double m_intervalSeconds = 1800.0;
};

} // namespace sources

Q_DECLARE_METATYPE(sources::Feed)
