#pragma once

#include "SqliteFloor.h"

#include <QList>
#include <QString>

namespace benchdiary {

// The floor under a search: plain SQL over the store file with the six index files attached,
// the full-text query joined to what holds each document, its element and its day, answering
// the distinct days. What the search engine finds, it cannot find faster than this.
class SearchFloor {
public:
    explicit SearchFloor(const QString& storeDirectory);

    // The SQL selecting the days of one key of a search ("Text", "Emails", "Websites", "News",
    // "Chats", "Calendar", "Topics", "Contacts", "Applications", "Places"; "Page" for all of
    // them): the documents matching the full-text expression, or the records whose name is
    // LIKE the pattern.
    static QString daysOf(const QString& key, const QString& matchExpression, const QString& namePattern = {});
    // The day keys the SQL selects, in order; "%Entity" in it stands for the entity's number.
    QList<qint64> days(const QString& sql);
    // The word of more than four letters that the fewest documents of the index file hold
    // ("mailindex" ...).
    QString rareWord(const QString& indexFile);

private:
    qint64 entityNumber(const QString& entityName);

    SqliteFloor m_floor;
    QList<QPair<QString, QString>> m_entityNumbers;
};

} // namespace benchdiary
