#pragma once

#include "FeedParser.h"

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QUrl>

#include <memory>

namespace store::sqlite {
class Connection;
}

namespace sources {

// An entry as the client keeps it: what the feed says, and when the client saw it come or
// change (a moment, UTC).
struct FeedEntry : FeedEntryData {
    QDateTime localDateUpdated;
};

// A feed the client follows.
struct Feed {
    QUrl url;
    // A short text that names the feed for good: the same address always gives the same one.
    QString identifier;
    // When an entry of the feed last came or changed, of those stored (UTC); invalid before that.
    QDateTime localDateUpdated;
    // When the client last fetched the feed (UTC), successfully or not; invalid: due now.
    QDateTime lastRefresh;
};

// What a fetched document brings against the entries stored before.
struct FeedChanges {
    QList<FeedEntry> added;
    QList<FeedEntry> updated;
};

// The feeds a client follows and, of each, the entries its owner has stored, in a small SQLite
// file. An entry is remembered only once it is stored, so that what could not be stored counts
// as new at the next fetch. Used from one thread at a time.
class FeedStore {
public:
    ~FeedStore();

    // Nothing, with the reason, when the file cannot be opened or made.
    static std::unique_ptr<FeedStore> open(const QString& path, QString* error);

    // The feeds in the order of their addresses.
    QList<Feed> feeds() const;
    void addFeed(const Feed& feed);
    // Forgets the feed and its entries.
    void removeFeed(const QUrl& url);
    // An invalid moment makes the feed due.
    void noteRefresh(const QUrl& url, const QDateTime& when);

    // The entries of the document that are new or changed against those stored, seen at `now`;
    // stored entries the document no longer holds are forgotten. False, with the reason, when
    // the file could not be read.
    bool compare(const QUrl& url, const FeedData& document, const QDateTime& now, FeedChanges* changes, QString* error);
    // Remembers the entries as stored; the feed's last update becomes the latest of theirs.
    bool storeEntries(const QUrl& url, const QList<FeedEntry>& entries, QString* error);
    // The stored entries that came or changed at `since` or later, the latest first.
    QList<FeedEntry> entriesUpdatedSince(const QUrl& url, const QDateTime& since) const;

private:
    explicit FeedStore(std::unique_ptr<store::sqlite::Connection> database);

    std::unique_ptr<store::sqlite::Connection> m_database;
};

} // namespace sources

Q_DECLARE_METATYPE(sources::Feed)
Q_DECLARE_METATYPE(sources::FeedEntry)
