// The statements a connection keeps for texts that repeat: a repeated text is compiled once, a
// read of the same text inside a running one gets a statement of its own, and however many
// texts come, the connection keeps only a few and never drops one that a handle still holds.
#include "platform/objectstore/Sqlite.h"

#include "support/TestEnvironment.h"

#include <QTemporaryDir>
#include <QtTest>

#include <sqlite3.h>

#include <memory>

namespace {

using store::sqlite::Connection;
using store::sqlite::Statement;

int preparedStatements(const Connection& connection)
{
    int count = 0;
    for (sqlite3_stmt* statement = sqlite3_next_stmt(connection.handle(), nullptr); statement; statement = sqlite3_next_stmt(connection.handle(), statement))
        ++count;
    return count;
}

QList<qint64> column(Statement statement)
{
    QList<qint64> values;
    while (statement.step() == SQLITE_ROW)
        values.append(statement.int64(0));
    return values;
}

} // namespace

class RecentStatementsTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_folder;
    std::unique_ptr<Connection> m_connection;

    Statement numbersBelow(qint64 limit, const QString& extra = QString())
    {
        foundation::Error error;
        Statement statement = m_connection->prepareRecent(QStringLiteral("SELECT n FROM numbers WHERE n < ?%1 ORDER BY n").arg(extra), &error);
        if (!statement.isValid())
            qFatal("%s", qPrintable(error.description()));
        statement.bind(1, limit);
        return statement;
    }

private Q_SLOTS:
    void init()
    {
        foundation::Error error;
        m_connection = Connection::open(m_folder.filePath(QStringLiteral("numbers.sqlite")), Connection::Mode::ReadWriteCreate, &error);
        QVERIFY2(m_connection, qPrintable(error.description()));
        QVERIFY(m_connection->exec(QStringLiteral("DROP TABLE IF EXISTS numbers; CREATE TABLE numbers (n INTEGER);"
                                                  "INSERT INTO numbers VALUES (1), (2), (3), (4), (5);"),
                                   &error));
    }

    void cleanup() { m_connection.reset(); }

    void repeatedTextIsCompiledOnce()
    {
        const int before = preparedStatements(*m_connection);
        for (qint64 limit = 1; limit <= 6; ++limit)
            QCOMPARE(column(numbersBelow(limit)).size(), limit - 1);
        QCOMPARE(preparedStatements(*m_connection), before + 1);
    }

    // An outer read still running while the same text is read again: both see their own rows.
    void readInsideRunningReadOfSameText()
    {
        Statement outer = numbersBelow(4);
        QList<qint64> outerValues;
        QList<QList<qint64>> innerValues;
        while (outer.step() == SQLITE_ROW) {
            outerValues.append(outer.int64(0));
            innerValues.append(column(numbersBelow(outer.int64(0))));
        }
        QCOMPARE(outerValues, (QList<qint64>{1, 2, 3}));
        QCOMPARE(innerValues, (QList<QList<qint64>>{{}, {1}, {1, 2}}));
    }

    // Many different texts: only a few stay compiled, and one held meanwhile keeps reading
    // its rows to the end and past it.
    void manyTextsKeepFewAndNeverDropRunningOne()
    {
        const int before = preparedStatements(*m_connection);
        // Read to its end at the 400th text and held, done, through the hundred after it.
        Statement running = numbersBelow(6);
        QList<qint64> runningValues;
        bool more = true;
        for (int text = 0; text < 500; ++text) {
            if (text % 80 == 0 && more && (more = running.step() == SQLITE_ROW))
                runningValues.append(running.int64(0));
            QCOMPARE(column(numbersBelow(3, QStringLiteral(" AND n <> %1").arg(1000 + text))), (QList<qint64>{1, 2}));
        }
        QVERIFY(!more);
        QCOMPARE(runningValues, (QList<qint64>{1, 2, 3, 4, 5}));
        QVERIFY2(preparedStatements(*m_connection) - before <= 64, qPrintable(QString::number(preparedStatements(*m_connection) - before)));
        // The running one was kept: reading its text again compiles nothing new.
        const int kept = preparedStatements(*m_connection);
        QCOMPARE(column(numbersBelow(6)).size(), 5);
        QCOMPARE(preparedStatements(*m_connection), kept);
    }

    void textThatCannotBeCompiledGivesError()
    {
        foundation::Error error;
        const Statement statement = m_connection->prepareRecent(QStringLiteral("SELECT n FROM nowhere"), &error);
        QVERIFY(!statement.isValid());
        QVERIFY(error.description().contains(QStringLiteral("nowhere")));
    }
};

LORVENDALE_TEST_CORE_MAIN(RecentStatementsTest)
#include "tst_recentstatements.moc"
