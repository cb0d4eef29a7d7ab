#pragma once

#include "MacOS/collectors/framework/DaemonDataCollector.h"

#include <QDateTime>
#include <QList>

#include <memory>

namespace sources {
class FeedClient;
struct Feed;
struct FeedEntry;
} // namespace sources

// The collector of the news kind: it follows the feeds of the setting "URLs" with a feed
// client that fetches them every half hour, and stores each article on the day of its date.
// For each feed it notes up to when the feed's changes were stored, so that at the next start
// it stores what changed meanwhile. Main thread.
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
    // Stores the entries; the feed's date is noted only when they were stored.
    bool processFeed(const sources::Feed& feed, const QList<sources::FeedEntry>& entries);
    // Stores or updates one article; nothing before 2009.
    void insertItem(const QString& title, const QString& link, const QDateTime& date, const QString& guid, Diary& diary);

    sources::FeedClient* feedClient() const { return m_feedClient.get(); }

private:
    std::unique_ptr<sources::FeedClient> m_feedClient;
    QMetaObject::Connection m_urlsObservation;
};
