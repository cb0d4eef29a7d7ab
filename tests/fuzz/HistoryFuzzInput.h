#pragma once

// What the browser history targets share: a history database written from the input, either
// as the file's bytes themselves or as rows of the browser's tables with values of any type,
// and a diary the visits read from it are written into (and rolled back).
#include "FuzzPromise.h"

#include "MacOS/collectors/websites/DatabaseWebsiteVisit.h"
#include "MacOS/collectors/websites/WebsiteVisitWriter.h"

#include "Core/logging/LoggingAdditions.h"
#include "Core/model/Diary.h"
#include "Core/model/DiarySelector.h"
#include "Core/store/CoreDatabase.h"
#include "Core/store/DatabaseModelInfo.h"
#include "MacOS/collectors/framework/DaemonDataCollector.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>

namespace historyfuzz {

// Reads the input from the front; past its end every value is zero.
class Input {
public:
    Input(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    bool atEnd() const { return m_offset >= m_size; }
    uint8_t byte() { return atEnd() ? 0 : m_data[m_offset++]; }
    qint64 int64()
    {
        quint64 value = 0;
        for (int i = 0; i < 8; ++i)
            value |= quint64(byte()) << (8 * i);
        return qint64(value);
    }
    QByteArray rest() const { return atEnd() ? QByteArray() : QByteArray(reinterpret_cast<const char*>(m_data + m_offset), qsizetype(m_size - m_offset)); }

    // Binds a value of the input's choosing: null, a small or a large integer (near the
    // microseconds browsers keep), a real, or a text that may be long.
    void bindValue(sqlite3_stmt* statement, int index)
    {
        switch (byte() % 6) {
        case 0:
            sqlite3_bind_null(statement, index);
            break;
        case 1:
            sqlite3_bind_int64(statement, index, qint8(byte()));
            break;
        case 2:
            sqlite3_bind_int64(statement, index, int64());
            break;
        case 3:
            // Around 2024 in microseconds since 1970 or 1601, a second or so apart.
            sqlite3_bind_int64(statement, index, ((byte() & 1) ? 13354473600000000LL : 1710000000000000LL) + qint64(qint16(int64() & 0xffff)) * 1000003);
            break;
        case 4: {
            double value = 0;
            const qint64 bits = int64();
            std::memcpy(&value, &bits, sizeof value);
            sqlite3_bind_double(statement, index, value);
            break;
        }
        default: {
            const int length = byte() % 48;
            QByteArray text;
            for (int i = 0; i < length; ++i)
                text.append(char(byte()));
            // Now and then a very long one: addresses and titles have their caps.
            const int repeat = (byte() % 16 == 0) ? 2000 : 1;
            text = text.repeated(repeat);
            if (byte() % 3 == 0)
                text.prepend("https://h");
            sqlite3_bind_text(statement, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
            break;
        }
        }
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_offset = 0;
};

// A folder that lives as long as the process, in memory where the system offers it.
inline const QString& scratchFolder()
{
    static const QTemporaryDir folder(QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/lorvendale-fuzz-XXXXXX")
                                                                                  : QDir::tempPath() + QStringLiteral("/lorvendale-fuzz-XXXXXX"));
    static const QString path = folder.path();
    return path;
}

// Sets up the fuzzing process: no log output, diary dates without daylight-saving changes (a
// visit's date stays inside its window), and the application the store needs.
inline void initializeProcess(int* argc, char*** argv)
{
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    qputenv("TZ", "UTC");
    tzset();
    static QCoreApplication application(*argc, *argv);
}

struct Table {
    const char* name;
    // Column declarations, the first being the key; the input may leave the last one out.
    QStringList columns;
};

// Writes the database at the path: the input's bytes as the file (first byte even), or the
// tables with rows of the input's values. Answers false when nothing could be written.
inline bool writeDatabase(const QString& path, Input& input, const QList<Table>& tables)
{
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-journal"));
    QFile::remove(path + QStringLiteral("-wal"));
    if (input.byte() % 2 == 0) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(input.rest()) >= 0;
    }
    const uint8_t shape = input.byte();
    sqlite3* db = nullptr;
    if (sqlite3_open(QFile::encodeName(path).constData(), &db) != SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    sqlite3_exec(db, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; BEGIN", nullptr, nullptr, nullptr);
    QList<sqlite3_stmt*> inserts;
    for (qsizetype t = 0; t < tables.size(); ++t) {
        QStringList columns = tables.at(t).columns;
        // A column missing, a key that is no row id, an index as the browsers keep.
        if (shape & (1 << (2 * t)))
            columns.removeLast();
        if (shape & (2 << (2 * t)))
            columns.first().replace(QStringLiteral(" INTEGER PRIMARY KEY"), QString());
        const QString create = QStringLiteral("CREATE TABLE %1 (%2)").arg(QLatin1String(tables.at(t).name), columns.join(QStringLiteral(", ")));
        sqlite3_exec(db, create.toUtf8().constData(), nullptr, nullptr, nullptr);
        QStringList names;
        for (const QString& column : std::as_const(columns))
            names << column.section(QLatin1Char(' '), 0, 0);
        if (shape & 0x80) {
            const QString index = QStringLiteral("CREATE INDEX %1_index ON %1 (%2)").arg(QLatin1String(tables.at(t).name), names.last());
            sqlite3_exec(db, index.toUtf8().constData(), nullptr, nullptr, nullptr);
        }
        QStringList parameters;
        for (qsizetype i = 0; i < names.size(); ++i)
            parameters << QStringLiteral("?");
        const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                   .arg(QLatin1String(tables.at(t).name), names.join(QStringLiteral(", ")), parameters.join(QLatin1Char(',')));
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, insert.toUtf8().constData(), -1, &statement, nullptr);
        inserts.append(statement);
    }
    for (int rows = 0; !input.atEnd() && rows < 5000; ++rows) {
        sqlite3_stmt* statement = inserts.value(input.byte() % inserts.size());
        if (!statement)
            continue;
        for (int i = 1; i <= sqlite3_bind_parameter_count(statement); ++i)
            input.bindValue(statement, i);
        sqlite3_step(statement);
        sqlite3_reset(statement);
    }
    for (sqlite3_stmt* statement : std::as_const(inserts))
        sqlite3_finalize(statement);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return true;
}

// A diary to write the visits into; each input's changes are rolled back.
class ScratchDiary {
public:
    ScratchDiary()
        : m_database(DatabaseModelInfo::diary(), scratchFolder() + QStringLiteral("/Diary"))
    {
        if (!m_database.open(nullptr))
            std::abort();
        m_diary = DiarySelector::selectDiaryInContext(m_database.context());
        m_database.context()->save();
    }

    // Writes the visits (dated in diary dates) as the collector does, then forgets them.
    void write(const QList<DatabaseWebsiteVisit>& visits)
    {
        try {
            WebsiteVisitWriter(*m_diary, m_logger, DaemonDataCollector::earliestDate()).write(visits);
        } catch (const std::exception&) {
            // A failed fetch is the collector's to report; it rolls back as here.
        }
        m_database.context()->rollback();
    }

private:
    CoreDatabase m_database;
    Diary* m_diary = nullptr;
    const ClassLogger m_logger{QStringLiteral("WebsitesCollector")};
};

inline bool isReadable(const DatabaseWebsiteVisit& visit, int maximumUrlLength, int maximumTitleLength)
{
    return !visit.url.isEmpty() && !visit.title.isEmpty() && visit.url.size() <= maximumUrlLength && visit.title.size() <= maximumTitleLength
        && visit.timestamp.isValid();
}

} // namespace historyfuzz
