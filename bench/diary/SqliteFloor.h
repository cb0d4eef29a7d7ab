#pragma once

#include <QString>

#include <initializer_list>

struct sqlite3;

namespace benchdiary {

// The floor under a benchmark figure: the same rows read or written with SQLite itself,
// without the object store, so that each figure can be shown beside what it cannot beat.
class SqliteFloor {
public:
    // Opens the store file of the directory; read-only unless told otherwise.
    explicit SqliteFloor(const QString& storeFile, bool writable = false);
    ~SqliteFloor();

    SqliteFloor(const SqliteFloor&) = delete;
    SqliteFloor& operator=(const SqliteFloor&) = delete;

    // Runs the query with the integers bound in order and reads every column of every row, as
    // a fetch reads whole rows; answers the number of rows. Aborts on an error.
    qint64 readRows(const char* sql, std::initializer_list<qint64> values = {});
    // The rows a page reads for the day (the date in milliseconds since 1970): its own row and
    // its elements' rows; with items, also the rows of every kind's items of the day.
    qint64 readDayRows(qint64 date);
    qint64 readDayRowsWithItems(qint64 date);
    // Runs one statement the number of times, binding the round (0, 1, ...) to its parameter.
    void runRepeatedly(const char* sql, int times);
    // Runs statements without results.
    void execute(const char* sql);
    sqlite3* connection() const { return m_connection; }
    // What the reads have read so far, roughly in bytes.
    qint64 bytesRead() const { return m_bytesRead; }

private:
    sqlite3* m_connection = nullptr;
    qint64 m_bytesRead = 0;
};

} // namespace benchdiary
