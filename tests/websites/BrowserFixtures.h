#pragma once

#include "support/FileTimes.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QtTest>

#include <sqlite3.h>

// Browser history databases with the browsers' own table layouts, written as the browsers
// write them.
namespace browserfixtures {

// One open connection to a history database; it stays open as long as the browser would.
class HistoryDatabase {
public:
    explicit HistoryDatabase(const QString& path)
    {
        QDir().mkpath(QFileInfo(path).path());
        if (sqlite3_open(QFile::encodeName(path).constData(), &m_db) != SQLITE_OK)
            qFatal("cannot open %s", qPrintable(path));
    }
    ~HistoryDatabase() { sqlite3_close_v2(m_db); }
    HistoryDatabase(const HistoryDatabase&) = delete;
    HistoryDatabase& operator=(const HistoryDatabase&) = delete;

    bool exec(const QString& sql)
    {
        char* message = nullptr;
        const int result = sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &message);
        if (result != SQLITE_OK)
            qWarning("%s: %s", qPrintable(sql), message ? message : "");
        sqlite3_free(message);
        return result == SQLITE_OK;
    }

    // Runs a statement with bound values (texts, numbers, or null for an invalid value).
    bool run(const QString& sql, const QVariantList& values)
    {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &statement, nullptr) != SQLITE_OK)
            return false;
        for (int i = 0; i < values.size(); ++i) {
            const QVariant& value = values.at(i);
            if (!value.isValid())
                sqlite3_bind_null(statement, i + 1);
            else if (value.typeId() == QMetaType::QString)
                sqlite3_bind_text(statement, i + 1, value.toString().toUtf8().constData(), -1, SQLITE_TRANSIENT);
            else
                sqlite3_bind_int64(statement, i + 1, value.toLongLong());
        }
        const int result = sqlite3_step(statement);
        sqlite3_finalize(statement);
        return result == SQLITE_DONE;
    }

    qint64 lastRowId() const { return sqlite3_last_insert_rowid(m_db); }

private:
    sqlite3* m_db = nullptr;
};

inline qint64 microsecondsSince1970(const QDateTime& moment)
{
    return moment.toMSecsSinceEpoch() * 1000;
}

inline qint64 microsecondsSince1601(const QDateTime& moment)
{
    return QDateTime(QDate(1601, 1, 1), QTime(0, 0), Qt::UTC).msecsTo(moment) * 1000;
}

// Firefox's places database, in its write-ahead mode; the log is merged into the file only
// when told, as Firefox does now and then.
class FirefoxPlaces : public HistoryDatabase {
public:
    explicit FirefoxPlaces(const QString& path)
        : HistoryDatabase(path)
    {
        exec(QStringLiteral("PRAGMA journal_mode=WAL"));
        exec(QStringLiteral("PRAGMA wal_autocheckpoint=0"));
        exec(QStringLiteral(
            "CREATE TABLE IF NOT EXISTS moz_places (id INTEGER PRIMARY KEY, url LONGVARCHAR, title LONGVARCHAR, rev_host LONGVARCHAR, "
            "visit_count INTEGER DEFAULT 0, hidden INTEGER DEFAULT 0 NOT NULL, typed INTEGER DEFAULT 0 NOT NULL, frecency INTEGER DEFAULT -1 NOT NULL, "
            "last_visit_date INTEGER, guid TEXT, foreign_count INTEGER DEFAULT 0 NOT NULL, url_hash INTEGER DEFAULT 0 NOT NULL, description TEXT, "
            "preview_image_url TEXT, origin_id INTEGER, site_name TEXT)"));
        exec(QStringLiteral(
            "CREATE TABLE IF NOT EXISTS moz_historyvisits (id INTEGER PRIMARY KEY, from_visit INTEGER, place_id INTEGER, visit_date INTEGER, "
            "visit_type INTEGER, session INTEGER, source INTEGER DEFAULT 0 NOT NULL, triggeringPlaceId INTEGER)"));
    }

    // A page (made when missing) and one visit of it; a null title for a page without one.
    void visit(const QString& url, const QVariant& title, const QDateTime& moment) { visitAt(url, title, microsecondsSince1970(moment)); }

    // The same at a moment as exact as Firefox keeps it.
    void visitAt(const QString& url, const QVariant& title, qint64 microseconds)
    {
        run(QStringLiteral("INSERT INTO moz_places (url, title, rev_host, last_visit_date, guid) SELECT ?1, ?2, 'gro.elpmaxe.', ?3, 'g' || random() "
                           "WHERE NOT EXISTS (SELECT 1 FROM moz_places WHERE url = ?1)"),
            {url, title, microseconds});
        run(QStringLiteral("INSERT INTO moz_historyvisits (from_visit, place_id, visit_date, visit_type, session) "
                           "SELECT 0, id, ?2, 1, 0 FROM moz_places WHERE url = ?1"),
            {url, microseconds});
    }

    // As an import or a sync writes them: `count` pages on `hosts` hosts, one visit each, the
    // first at `first` and each `step` seconds after the one before, in one transaction.
    void importVisits(int count, int hosts, const QDateTime& first, int step)
    {
        exec(QStringLiteral("BEGIN"));
        run(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < ?1) "
                           "INSERT INTO moz_places (url, title, rev_host, last_visit_date, guid) "
                           "SELECT 'https://host' || (i % ?2) || '.example.org/import/' || i, 'Imported ' || i, 'gro.elpmaxe.', ?3 + i * ?4, 'i' || i FROM n"),
            {count, hosts, microsecondsSince1970(first), qint64(step) * 1000000});
        run(QStringLiteral("INSERT INTO moz_historyvisits (from_visit, place_id, visit_date, visit_type, session) "
                           "SELECT 0, id, last_visit_date, 1, 0 FROM moz_places WHERE url LIKE '%/import/%'"),
            {});
        exec(QStringLiteral("COMMIT"));
    }

    void checkpoint() { exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")); }
};

// Chrome's history database, as Chrome and Chromium keep it.
class ChromeHistory : public HistoryDatabase {
public:
    explicit ChromeHistory(const QString& path)
        : HistoryDatabase(path)
    {
        exec(QStringLiteral("CREATE TABLE IF NOT EXISTS meta (key LONGVARCHAR NOT NULL UNIQUE PRIMARY KEY, value LONGVARCHAR)"));
        exec(QStringLiteral(
            "CREATE TABLE IF NOT EXISTS urls (id INTEGER PRIMARY KEY AUTOINCREMENT, url LONGVARCHAR, title LONGVARCHAR, visit_count INTEGER DEFAULT 0 NOT NULL, "
            "typed_count INTEGER DEFAULT 0 NOT NULL, last_visit_time INTEGER NOT NULL, hidden INTEGER DEFAULT 0 NOT NULL)"));
        exec(QStringLiteral(
            "CREATE TABLE IF NOT EXISTS visits (id INTEGER PRIMARY KEY AUTOINCREMENT, url INTEGER NOT NULL, visit_time INTEGER NOT NULL, from_visit INTEGER, "
            "transition INTEGER DEFAULT 0 NOT NULL, segment_id INTEGER, visit_duration INTEGER DEFAULT 0 NOT NULL, "
            "incremented_omnibox_typed_score BOOLEAN DEFAULT FALSE NOT NULL, opener_visit INTEGER)"));
    }

    // As a sync writes them: `count` pages, one visit each, the first at `first` and each
    // `stepMs` milliseconds after the one before, in one transaction (once per history).
    void importVisits(int count, const QDateTime& first, int stepMs)
    {
        exec(QStringLiteral("BEGIN"));
        run(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < ?1) "
                           "INSERT INTO urls (url, title, last_visit_time) SELECT 'https://sync.example.org/' || i, 'Synced ' || i, ?2 + i * ?3 FROM n"),
            {count, microsecondsSince1601(first), qint64(stepMs) * 1000});
        run(QStringLiteral("INSERT INTO visits (url, visit_time, transition) SELECT id, last_visit_time, 805306368 FROM urls WHERE url LIKE 'https://sync.example.org/%'"), {});
        exec(QStringLiteral("COMMIT"));
    }

    void visit(const QString& url, const QString& title, const QDateTime& moment, bool hidden = false)
    {
        run(QStringLiteral("INSERT INTO urls (url, title, last_visit_time, hidden) SELECT ?1, ?2, ?3, ?4 WHERE NOT EXISTS (SELECT 1 FROM urls WHERE url = ?1)"),
            {url, title, microsecondsSince1601(moment), hidden ? 1 : 0});
        run(QStringLiteral("INSERT INTO visits (url, visit_time, transition) SELECT id, ?2, 805306368 FROM urls WHERE url = ?1"),
            {url, microsecondsSince1601(moment)});
    }
};

} // namespace browserfixtures
