#include "FeedStore.h"

#include "platform/objectstore/Sqlite.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <sqlite3.h>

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

QString keyOf(const QUrl& url)
{
    return url.toString(QUrl::FullyEncoded);
}

QString entryLink(const FeedEntryData& entry)
{
    return entry.alternateURL.toString(QUrl::FullyEncoded);
}

} // namespace

FeedStore::FeedStore(std::unique_ptr<store::sqlite::Connection> database)
    : m_database(std::move(database))
{
}

FeedStore::~FeedStore() = default;

std::unique_ptr<FeedStore> FeedStore::open(const QString& path, QString* error)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    foundation::Error failure;
    std::unique_ptr<store::sqlite::Connection> database = store::sqlite::Connection::open(path, store::sqlite::Connection::Mode::ReadWriteCreate, &failure);
    if (!database
        || !database->exec(QStringLiteral("CREATE TABLE IF NOT EXISTS feeds (url TEXT PRIMARY KEY, identifier TEXT NOT NULL, "
                                          "dateUpdated INTEGER, lastRefresh INTEGER)"),
                           &failure)
        || !database->exec(QStringLiteral("CREATE TABLE IF NOT EXISTS entries (feed TEXT NOT NULL, identifier TEXT NOT NULL, title TEXT, "
                                          "link TEXT, date INTEGER, dateUpdated INTEGER, PRIMARY KEY (feed, identifier))"),
                           &failure)) {
        if (error)
            *error = failure.localizedDescription();
        return nullptr;
    }
    return std::unique_ptr<FeedStore>(new FeedStore(std::move(database)));
}

QList<Feed> FeedStore::feeds() const
{
    QList<Feed> result;
    foundation::Error error;
    store::sqlite::Statement rows = m_database->prepare(QStringLiteral("SELECT url, identifier, dateUpdated, lastRefresh FROM feeds ORDER BY url"), &error);
    while (rows.isValid() && rows.step() == SQLITE_ROW)
        result.append({QUrl(rows.text(0)), rows.text(1), momentOf(rows, 2), momentOf(rows, 3)});
    return result;
}

void FeedStore::addFeed(const Feed& feed)
{
    foundation::Error error;
    m_database->run(QStringLiteral("INSERT OR IGNORE INTO feeds (url, identifier) VALUES (?, ?)"), {keyOf(feed.url), feed.identifier}, &error);
}

void FeedStore::removeFeed(const QUrl& url)
{
    foundation::Error error;
    store::sqlite::Transaction transaction(*m_database);
    if (!transaction.begin(&error))
        return;
    m_database->run(QStringLiteral("DELETE FROM entries WHERE feed = ?"), {keyOf(url)}, &error);
    m_database->run(QStringLiteral("DELETE FROM feeds WHERE url = ?"), {keyOf(url)}, &error);
    transaction.commit(&error);
}

void FeedStore::noteRefresh(const QUrl& url, const QDateTime& when)
{
    foundation::Error error;
    m_database->run(QStringLiteral("UPDATE feeds SET lastRefresh = ? WHERE url = ?"), {moment(when), keyOf(url)}, &error);
}

bool FeedStore::compare(const QUrl& url, const FeedData& document, const QDateTime& now, FeedChanges* changes, QString* error)
{
    const QString feedKey = keyOf(url);
    foundation::Error failure;
    QHash<QString, FeedEntryData> known;
    {
        store::sqlite::Statement rows = m_database->prepare(QStringLiteral("SELECT identifier, title, link, date FROM entries WHERE feed = ?"), &failure);
        if (!rows.isValid()) {
            *error = failure.localizedDescription();
            return false;
        }
        rows.bind(1, feedKey);
        int status = SQLITE_ROW;
        while ((status = rows.step()) == SQLITE_ROW) {
            FeedEntryData entry;
            entry.identifier = rows.text(0);
            entry.title = rows.text(1);
            entry.alternateURL = QUrl(rows.text(2));
            entry.date = momentOf(rows, 3);
            known.insert(entry.identifier, entry);
        }
        if (status != SQLITE_DONE) {
            *error = m_database->lastError(QStringLiteral("cannot read the entries")).localizedDescription();
            return false;
        }
    }
    QSet<QString> present;
    present.reserve(document.entries.size());
    for (const FeedEntryData& data : document.entries) {
        if (present.contains(data.identifier))
            continue; // a feed that names an entry twice: the first counts
        present.insert(data.identifier);
        FeedEntry entry;
        static_cast<FeedEntryData&>(entry) = data;
        entry.localDateUpdated = now;
        const auto previous = known.constFind(data.identifier);
        if (previous == known.cend())
            changes->added.append(entry);
        else if (previous->title != data.title || entryLink(*previous) != entryLink(data) || previous->date != data.date)
            changes->updated.append(entry);
    }
    // Entries the feed no longer carries are forgotten; should one come back, it is new again.
    QStringList vanished;
    for (auto entry = known.cbegin(); entry != known.cend(); ++entry) {
        if (!present.contains(entry.key()))
            vanished.append(entry.key());
    }
    if (!vanished.isEmpty()) {
        store::sqlite::Transaction transaction(*m_database);
        if (transaction.begin(&failure)) {
            for (const QString& identifier : std::as_const(vanished))
                m_database->run(QStringLiteral("DELETE FROM entries WHERE feed = ? AND identifier = ?"), {feedKey, identifier}, &failure);
            transaction.commit(&failure);
        }
    }
    return true;
}

bool FeedStore::storeEntries(const QUrl& url, const QList<FeedEntry>& entries, QString* error)
{
    if (entries.isEmpty())
        return true;
    const QString feedKey = keyOf(url);
    foundation::Error failure;
    store::sqlite::Transaction transaction(*m_database);
    if (!transaction.begin(&failure)) {
        *error = failure.localizedDescription();
        return false;
    }
    QDateTime latest;
    for (const FeedEntry& entry : entries) {
        if (!m_database->run(QStringLiteral("INSERT OR REPLACE INTO entries (feed, identifier, title, link, date, dateUpdated) VALUES (?, ?, ?, ?, ?, ?)"),
                             {feedKey, entry.identifier, entry.title, entryLink(entry), moment(entry.date), moment(entry.localDateUpdated)}, &failure)) {
            *error = failure.localizedDescription();
            return false;
        }
        if (!latest.isValid() || entry.localDateUpdated > latest)
            latest = entry.localDateUpdated;
    }
    if (!m_database->run(QStringLiteral("UPDATE feeds SET dateUpdated = ? WHERE url = ? AND (dateUpdated IS NULL OR dateUpdated < ?)"),
                         {moment(latest), feedKey, moment(latest)}, &failure)
        || !transaction.commit(&failure)) {
        *error = failure.localizedDescription();
        return false;
    }
    return true;
}

QList<FeedEntry> FeedStore::entriesUpdatedSince(const QUrl& url, const QDateTime& since) const
{
    QList<FeedEntry> entries;
    foundation::Error error;
    store::sqlite::Statement rows = m_database->prepare(
        QStringLiteral("SELECT identifier, title, link, date, dateUpdated FROM entries WHERE feed = ? AND dateUpdated >= ? ORDER BY dateUpdated DESC"),
        &error);
    if (!rows.isValid())
        return entries;
    rows.bindAll({keyOf(url), moment(since)});
    while (rows.step() == SQLITE_ROW) {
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

} // namespace sources
