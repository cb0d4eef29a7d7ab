#include "support/TestEnvironment.h"

#include "Core/store/CoreDatabase.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <sqlite3.h>

namespace {

QString integrity(const QString& path)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr);
    const QString result = sqlite3_step(statement) == SQLITE_ROW ? QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))) : QString();
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return result;
}

// A journal SQLite treats as holding a transaction to roll back starts with its magic number.
bool hasJournalHeader(const QString& journal)
{
    QFile file(journal);
    return file.open(QIODevice::ReadOnly) && file.read(8) == QByteArray::fromHex("d9d505f920a163d7");
}

} // namespace

class CrashSafetyTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A writer killed at random moments loses no save it reported, and the store opens again.
    void everyReportedSaveSurvivesAKill()
    {
        QTemporaryDir root;
        const QString directory = root.filePath(QStringLiteral("Database.noindex"));
        const QString storeFile = CoreDatabase::storeURLForDirectoryPath(directory);
        QSet<qint64> reported;
        int journalsLeft = 0;
        // At least a few rounds, and on until a kill landed inside a transaction.
        constexpr int leastRounds = 8;
        constexpr int mostRounds = 64;
        int round = 0;
        for (; round < mostRounds && (round < leastRounds || journalsLeft == 0); ++round) {
            QProcess writer;
            writer.start(QStringLiteral(CRASH_WRITER), {directory});
            QVERIFY(writer.waitForStarted());
            QVERIFY2(writer.waitForReadyRead(20000), qPrintable(QString::fromLocal8Bit(writer.readAllStandardError())));
            QTest::qWait(int(QRandomGenerator::global()->bounded(20, 400)));
            writer.kill();
            QVERIFY(writer.waitForFinished());
            for (const QByteArray& line : writer.readAllStandardOutput().split('\n')) {
                if (line.startsWith("saved "))
                    reported.insert(line.mid(6).toLongLong());
            }
            const bool hot = hasJournalHeader(storeFile + QStringLiteral("-journal"));
            journalsLeft += hot ? 1 : 0;

            CoreDatabase database(DatabaseModelInfo::diary(), directory);
            foundation::Error error;
            QVERIFY2(database.open(&error), qPrintable(error.description()));
            // A journal whose header was written is rolled back; one killed before its header
            // was written holds nothing to undo and stays until the next write.
            if (hot)
                QVERIFY(!QFile::exists(storeFile + QStringLiteral("-journal")));
            store::FetchRequest request;
            request.entity = database.context()->model().entity(QStringLiteral("Bookmark"));
            QSet<qint64> stored;
            for (const store::ManagedObject* bookmark : database.context()->execute(request).value_or(QList<store::ManagedObject*>()))
                stored.insert(bookmark->value(QStringLiteral("index")).toLongLong());
            for (qint64 index : std::as_const(reported))
                QVERIFY2(stored.contains(index), qPrintable(QStringLiteral("save %1 was reported but is missing").arg(index)));
            request.entity = database.context()->model().entity(QStringLiteral("Day"));
            QCOMPARE(database.context()->count(request).value_or(-1), qint64(stored.size()) * 150);
            QVERIFY(database.close());
            QCOMPARE(integrity(storeFile), QStringLiteral("ok"));
        }
        QVERIFY(!reported.isEmpty());
        QVERIFY2(journalsLeft > 0, qPrintable(QStringLiteral("no kill of %1 landed inside a transaction").arg(round)));
        qInfo("%lld saves reported, %d kills left a journal to roll back", static_cast<long long>(reported.size()), journalsLeft);
    }
};

LORVENDALE_TEST_CORE_MAIN(CrashSafetyTest)
#include "tst_crashsafety.moc"
