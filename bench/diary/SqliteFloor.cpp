#include "SqliteFloor.h"

#include <QFile>

#include <sqlite3.h>

namespace benchdiary {

SqliteFloor::SqliteFloor(const QString& storeFile, bool writable)
{
    const int flags = writable ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY;
    if (sqlite3_open_v2(QFile::encodeName(storeFile).constData(), &m_connection, flags, nullptr) != SQLITE_OK)
        qFatal("cannot open %s: %s", qPrintable(storeFile), sqlite3_errmsg(m_connection));
}

SqliteFloor::~SqliteFloor()
{
    sqlite3_close(m_connection);
}

qint64 SqliteFloor::readRows(const char* sql, std::initializer_list<qint64> values)
{
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(m_connection, sql, -1, &statement, nullptr) != SQLITE_OK)
        qFatal("cannot prepare %s: %s", sql, sqlite3_errmsg(m_connection));
    int index = 1;
    for (const qint64 value : values)
        sqlite3_bind_int64(statement, index++, value);
    qint64 rows = 0;
    qint64 bytes = 0;
    int result = SQLITE_ROW;
    while ((result = sqlite3_step(statement)) == SQLITE_ROW) {
        ++rows;
        for (int column = 0; column < sqlite3_column_count(statement); ++column) {
            switch (sqlite3_column_type(statement, column)) {
            case SQLITE_INTEGER:
                bytes += sqlite3_column_int64(statement, column) != 0;
                break;
            case SQLITE_FLOAT:
                bytes += sqlite3_column_double(statement, column) != 0.0;
                break;
            case SQLITE_TEXT:
                bytes += sqlite3_column_bytes(statement, column) + (sqlite3_column_text(statement, column) != nullptr);
                break;
            case SQLITE_BLOB:
                bytes += sqlite3_column_bytes(statement, column) + (sqlite3_column_blob(statement, column) != nullptr);
                break;
            default:
                break;
            }
        }
    }
    if (result != SQLITE_DONE)
        qFatal("cannot run %s: %s", sql, sqlite3_errmsg(m_connection));
    sqlite3_finalize(statement);
    // Kept, so that reading the values cannot be optimised away.
    m_bytesRead += bytes;
    return rows;
}

qint64 SqliteFloor::readDayRows(qint64 date)
{
    return readRows("SELECT * FROM ZDAY WHERE ZDATE = ?", {date})
        + readRows("SELECT * FROM ZELEMENT WHERE ZDAY = (SELECT Z_PK FROM ZDAY WHERE ZDATE = ?)", {date});
}

qint64 SqliteFloor::readDayRowsWithItems(qint64 date)
{
    static const char* const itemTables[] = {"ZAPPLICATIONSUSAGEELEMENTITEM", "ZCALENDARELEMENTEVENT", "ZCAMERAIMAGEELEMENTITEM",
                                             "ZCHATELEMENTITEM", "ZCOMPUTERUSAGEELEMENTITEM", "ZMAILELEMENTITEM", "ZMUSICELEMENTITEM",
                                             "ZNEWSELEMENTITEM", "ZPERSONSELEMENTITEM", "ZPHOTOELEMENTITEM", "ZPLACEELEMENTITEM",
                                             "ZSCREENCAPTUREELEMENTITEM", "ZTOPICELEMENTITEM", "ZWEBSITESELEMENTITEM"};
    qint64 rows = readDayRows(date);
    for (const char* table : itemTables) {
        const QByteArray sql = QByteArray("SELECT * FROM ") + table
            + " WHERE ZELEMENT IN (SELECT Z_PK FROM ZELEMENT WHERE ZDAY = (SELECT Z_PK FROM ZDAY WHERE ZDATE = ?))";
        rows += readRows(sql.constData(), {date});
    }
    return rows;
}

void SqliteFloor::runRepeatedly(const char* sql, int times)
{
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(m_connection, sql, -1, &statement, nullptr) != SQLITE_OK)
        qFatal("cannot prepare %s: %s", sql, sqlite3_errmsg(m_connection));
    for (int round = 0; round < times; ++round) {
        sqlite3_bind_int64(statement, 1, round);
        if (sqlite3_step(statement) != SQLITE_DONE)
            qFatal("cannot run %s: %s", sql, sqlite3_errmsg(m_connection));
        sqlite3_reset(statement);
    }
    sqlite3_finalize(statement);
}

void SqliteFloor::execute(const char* sql)
{
    char* message = nullptr;
    if (sqlite3_exec(m_connection, sql, nullptr, nullptr, &message) != SQLITE_OK)
        qFatal("cannot run %s: %s", sql, message);
}

} // namespace benchdiary
