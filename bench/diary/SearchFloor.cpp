#include "SearchFloor.h"

#include "Core/store/CoreDatabase.h"
#include "platform/sources/FullTextTokenizer.h"

#include <QDir>

#include <sqlite3.h>

#include <algorithm>

namespace benchdiary {
namespace {

// The full-text table leads each join (CROSS JOIN keeps it first): matched once, then the holders
// of its documents looked up by their indexed numbers.
struct KeyDays {
    const char* key;
    const char* sql; // ":match" a full-text expression, ":name" a LIKE pattern, "%Entity" an entity number
};

const KeyDays keyDays[] = {
    {"Text", "SELECT e.ZDAY FROM textindex.docs CROSS JOIN ZELEMENT e ON e.ZSEARCHINDEXID = docs.rowid AND e.Z_ENT = %TextElement "
             "WHERE docs MATCH :match"},
    {"Emails", "SELECT e.ZDAY FROM mailindex.docs CROSS JOIN ZFILE f ON f.ZSEARCHINDEXID = docs.rowid AND f.Z_ENT = %MailFile "
               "JOIN ZMAILELEMENTITEM i ON i.Z_PK = f.ZITEM JOIN ZELEMENT e ON e.Z_PK = i.ZELEMENT WHERE docs MATCH :match"},
    {"Websites", "SELECT e.ZDAY FROM websiteindex.docs CROSS JOIN ZWEBSITESELEMENTITEM i ON i.ZSEARCHINDEXID = docs.rowid "
                 "JOIN ZELEMENT e ON e.Z_PK = i.ZELEMENT WHERE docs MATCH :match"},
    {"News", "SELECT e.ZDAY FROM newsindex.docs CROSS JOIN ZNEWSELEMENTITEM i ON i.ZSEARCHINDEXID = docs.rowid "
             "JOIN ZELEMENT e ON e.Z_PK = i.ZELEMENT WHERE docs MATCH :match"},
    {"Chats", "SELECT e.ZDAY FROM chatindex.docs CROSS JOIN ZCHATELEMENTITEM i ON i.ZSEARCHINDEXID = docs.rowid "
              "JOIN ZELEMENT e ON e.Z_PK = i.ZELEMENT WHERE docs MATCH :match"},
    {"Calendar", "SELECT e.ZDAY FROM calendarindex.docs CROSS JOIN ZCALENDARELEMENTEVENT i ON i.ZSEARCHINDEXID = docs.rowid "
                 "JOIN ZELEMENT e ON e.Z_PK = i.ZELEMENT WHERE docs MATCH :match"},
    {"Topics", "SELECT e.ZDAY FROM ZTOPIC r JOIN ZTOPICELEMENTITEM i ON i.ZTOPIC = r.Z_PK JOIN ZELEMENT e ON e.Z_PK = i.ZELEMENT "
               "WHERE r.ZNAME LIKE :name"},
    {"Contacts", "SELECT e.ZDAY FROM ZPERSON r JOIN ZPERSONSELEMENTITEM i ON i.ZPERSON = r.Z_PK JOIN ZELEMENT e ON e.Z_PK = i.ZELEMENT "
                 "WHERE r.ZNAME LIKE :name"},
    {"Applications", "SELECT e.ZDAY FROM ZAPPLICATION r JOIN ZAPPLICATIONSUSAGEELEMENTITEM i ON i.ZAPPLICATION = r.Z_PK "
                     "JOIN ZELEMENT e ON e.Z_PK = i.ZELEMENT WHERE r.ZNAME LIKE :name"},
    {"Places", "SELECT e.ZDAY FROM ZPLACE r JOIN ZPLACEELEMENTITEM i ON i.ZPLACE = r.Z_PK JOIN ZELEMENT e ON e.Z_PK = i.ZELEMENT "
               "WHERE r.ZNAME LIKE :name"},
};

const char* const indexFiles[] = {"textindex", "mailindex", "websiteindex", "newsindex", "chatindex", "calendarindex"};

QString quoted(const QString& text)
{
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

} // namespace

SearchFloor::SearchFloor(const QString& storeDirectory)
    : m_floor(CoreDatabase::storeURLForDirectoryPath(storeDirectory))
{
    if (!sources::FullTextTokenizer::registerWith(m_floor.connection()))
        qFatal("no full-text module");
    for (const char* file : indexFiles) {
        const QString attach = QStringLiteral("ATTACH DATABASE %1 AS %2").arg(quoted(QDir(storeDirectory).filePath(QLatin1String(file))), QLatin1String(file));
        m_floor.execute(attach.toUtf8().constData());
    }
    for (const QString& entity : {QStringLiteral("TextElement"), QStringLiteral("MailFile"), QStringLiteral("FeelingElement")})
        m_entityNumbers.append({QLatin1Char('%') + entity, QString::number(entityNumber(entity))});
}

qint64 SearchFloor::entityNumber(const QString& entityName)
{
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(m_floor.connection(), "SELECT Z_ENT FROM Z_PRIMARYKEY WHERE Z_NAME = ?", -1, &statement, nullptr);
    const QByteArray name = entityName.toUtf8();
    sqlite3_bind_text(statement, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
    const qint64 number = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int64(statement, 0) : -1;
    sqlite3_finalize(statement);
    return number;
}

QString SearchFloor::daysOf(const QString& key, const QString& matchExpression, const QString& namePattern)
{
    QStringList parts;
    for (const KeyDays& kind : keyDays) {
        if (key != QLatin1String("Page") && key != QLatin1String(kind.key))
            continue;
        QString sql = QString::fromLatin1(kind.sql);
        if (sql.contains(QLatin1String(":match")))
            sql.replace(QLatin1String(":match"), quoted(matchExpression));
        else if (namePattern.isEmpty())
            continue;
        else
            sql.replace(QLatin1String(":name"), quoted(namePattern));
        parts.append(sql);
    }
    // A union gives each day once.
    return parts.size() == 1 ? parts.first().replace(0, 6, QStringLiteral("SELECT DISTINCT")) : parts.join(QStringLiteral(" UNION "));
}

QList<qint64> SearchFloor::days(const QString& sql)
{
    QString text = sql;
    for (const auto& [name, number] : std::as_const(m_entityNumbers))
        text.replace(name, number);
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(m_floor.connection(), text.toUtf8().constData(), -1, &statement, nullptr) != SQLITE_OK)
        qFatal("cannot prepare %s: %s", qPrintable(text), sqlite3_errmsg(m_floor.connection()));
    QList<qint64> found;
    while (sqlite3_step(statement) == SQLITE_ROW)
        found.append(sqlite3_column_int64(statement, 0));
    sqlite3_finalize(statement);
    std::sort(found.begin(), found.end());
    return found;
}

QString SearchFloor::rareWord(const QString& indexFile)
{
    const QString vocabulary = QStringLiteral("CREATE VIRTUAL TABLE IF NOT EXISTS temp.%1_vocabulary USING fts5vocab(%1, docs, 'row')").arg(indexFile);
    m_floor.execute(vocabulary.toUtf8().constData());
    const QString sql = QStringLiteral("SELECT term FROM temp.%1_vocabulary WHERE length(term) > 4 AND term GLOB '[a-z]*' ORDER BY doc, term LIMIT 1")
                            .arg(indexFile);
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(m_floor.connection(), sql.toUtf8().constData(), -1, &statement, nullptr) != SQLITE_OK)
        qFatal("no rare word: %s", sqlite3_errmsg(m_floor.connection()));
    QString word;
    if (sqlite3_step(statement) == SQLITE_ROW)
        word = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    sqlite3_finalize(statement);
    return word;
}

} // namespace benchdiary
