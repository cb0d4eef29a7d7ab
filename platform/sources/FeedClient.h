#pragma once

#include "FeedParser.h"
#include "FeedStore.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

namespace sources {

// Follows news feeds: fetches them over http or https now and then, and tells which entries
// are new and which changed since they were last stored. Its owner says which reported entries
// it stored (entriesStored); only those are remembered, so what could not be stored is told
// again by the next fetch. Feeds and stored entries are kept in a small database, so that after
// a restart only what is new is told again. Reading, comparing and writing that database happen
// on a thread of the client's own; the client itself lives on the main thread.
class FeedClient : public QObject {
    Q_OBJECT
public:
    static constexpr int checkIntervalMilliseconds = 60 * 1000;

    // Opens (or makes) the database; a client whose database cannot be opened follows nothing.
    explicit FeedClient(const QString& databasePath, QObject* parent = nullptr);
    // Waits for the database work under way.
    ~FeedClient() override;

    bool isOpen() const { return m_database != nullptr; }
    static QString identifierForURL(const QUrl& url);

    QList<Feed> feeds() const;
    std::optional<Feed> feedWithURL(const QUrl& url) const;
    // Follows a feed of an http or https address and fetches it soon; false for other addresses.
    bool addFeed(const QUrl& url);
    // Forgets the feed and its entries.
    void removeFeed(const QUrl& url);
    // Hands the stored entries of the feed that came or changed at `since` or later, the latest
    // first, to `receive` on a later turn (nothing when the client ends before).
    void entriesUpdatedSince(const QUrl& url, const QDateTime& since, std::function<void(const QList<FeedEntry>&)> receive);
    // Remembers reported entries as stored.
    void entriesStored(const QUrl& url, const QList<FeedEntry>& entries);
    // The feed is fetched again at the next look, also after a restart.
    void refreshSoon(const QUrl& url);

    // Fetches each feed whose last fetch is longer ago than the interval, and looks again
    // every minute; off: fetched only when asked.
    void setRefreshesInBackground(bool on, double intervalSeconds);
    void refresh(const QUrl& url);
    void refreshAll();
    bool isRefreshing() const { return !m_replies.isEmpty() || m_comparing > 0; }

Q_SIGNALS:
    void feedDidBeginRefresh(const sources::Feed& feed);
    // With the reason when the fetch failed or the reply was no feed.
    void feedDidEndRefresh(const sources::Feed& feed, const QString& error);
    void didAddEntries(const sources::Feed& feed, const QList<sources::FeedEntry>& entries);
    void didUpdateEntries(const sources::Feed& feed, const QList<sources::FeedEntry>& entries);

private:
    void refreshDueFeeds();
    void finished(QNetworkReply* reply, const QUrl& url);
    void compared(const QUrl& url, const QDateTime& fetched, const QString& failure, const FeedChanges& changes);
    // Runs the work on the database's thread.
    void onDatabase(std::function<void(FeedStore&)> work);

    std::unique_ptr<FeedStore> m_database;
    QThread m_databaseThread;
    QObject* m_databaseContext = nullptr;
    // What the database holds of each feed, by address, as the main thread knows it.
    QMap<QString, Feed> m_feeds;
    QNetworkAccessManager* m_network;
    QHash<QUrl, QPointer<QNetworkReply>> m_replies;
    int m_comparing = 0;
    QTimer m_checkTimer;
    double m_intervalSeconds = 1800.0;
};

} // namespace sources
