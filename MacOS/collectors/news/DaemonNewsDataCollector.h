#pragma once

#include "MacOS/collectors/framework/DaemonDataCollector.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QUrl>
#include <QVariantList>

#include <chrono>
#include <memory>

class QueryBatches;

namespace sources {
class FeedClient;
struct Feed;
struct FeedEntry;
} // namespace sources

// The collector of the news kind: it follows the feeds of the setting "URLs" with a feed
// client that fetches them every half hour, and stores each article on the day of its date.
// What a feed reports is stored ten articles per transaction, one transaction per turn of the
// event loop, as the mail collector stores mail; the client is told of each batch that was
// stored, so that a batch that could not be stored is reported again by a later fetch. For each
// feed it notes up to when the feed's changes were stored, once all of them are, so that at
// the next start it stores what changed meanwhile. Main thread.
class DaemonNewsDataCollector : public DaemonDataCollector {
    Q_OBJECT
public:
    static constexpr double refreshIntervalSeconds = 1800.0;
    // The client's database in the program's support folder.
    static inline const QString feedDatabaseName = QStringLiteral("Feeds.sqlite");

    Q_INVOKABLE explicit DaemonNewsDataCollector(QObject* parent = nullptr);
    ~DaemonNewsDataCollector() override;

    void start() override;
    void stop() override;

    // Follows the feeds of "URLs" and forgets the others; feeds followed already bring what
    // changed since their noted date.
    void updateFeedRegistrations();
    // Queues the entries of a report; they are stored over the next turns.
    void processFeed(const sources::Feed& feed, const QList<sources::FeedEntry>& entries);
    // Stores or updates one article; nothing before 2009.
    void insertItem(const QString& title, const QString& link, const QDateTime& date, const QString& guid, Diary& diary);

    sources::FeedClient* feedClient() const { return m_feedClient.get(); }
    // Reported entries not yet stored, of all feeds.
    qsizetype queuedEntryCount() const;
    // How long after a report that could not be stored whole its feed is fetched again.
    void setRetryInterval(std::chrono::milliseconds interval);

Q_SIGNALS:
    // Every entry of the feed's reports so far was handled: stored, or, when `stored` is false,
    // left for a later fetch because some batch could not be stored.
    void feedStored(const QString& feedIdentifier, bool stored);

private:
    struct FeedQueue;
    FeedQueue& queueFor(const sources::Feed& feed);
    bool storeBatch(FeedQueue& queue, const QVariantList& batch);

    std::unique_ptr<sources::FeedClient> m_feedClient;
    QMetaObject::Connection m_urlsObservation;
    // One queue per feed, as each feed has a position of its own.
    QHash<QUrl, std::shared_ptr<FeedQueue>> m_queues;
    std::chrono::milliseconds m_retryInterval;
};
