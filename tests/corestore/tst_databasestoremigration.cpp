#include "DiaryStores.h"

#include "support/TestEnvironment.h"

#include "Core/store/DatabaseStoreMigration.h"
#include "platform/objectstore/SqliteStore.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace diarytest;

class DatabaseStoreMigrationTest : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_root;

private Q_SLOTS:
    void oneStepLeavesTheSourceAndStampsTheCopy()
    {
        const QString directory = m_root.filePath(QStringLiteral("one"));
        writeStore(directory, QStringLiteral("18"), [](store::Context& context) {
            context.insertNewObject(QStringLiteral("Bookmark"))->setValue(QStringLiteral("name"), QStringLiteral("Start"));
        }, {{QStringLiteral("Reminder"), QStringLiteral("kept")}});
        const QString source = CoreDatabase::storeURLForDirectoryPath(directory);
        const QByteArray before = fileHash(source);
        const QString destination = m_root.filePath(QStringLiteral("one-19.data"));

        DatabaseStoreMigration migration(DatabaseModelInfo::diary());
        QVERIFY(migration.convertFromVersion(QStringLiteral("18"), source, QStringLiteral("19"), destination));
        QCOMPARE(fileHash(source), before);
        QCOMPARE(store::SqliteStore::readMetadata(source, nullptr)->value(QStringLiteral("ModelVersionName")).toString(), QStringLiteral("18"));
        const QVariantMap metadata = *store::SqliteStore::readMetadata(destination, nullptr);
        QCOMPARE(metadata.value(QStringLiteral("ModelVersionName")).toString(), QStringLiteral("19"));
        QCOMPARE(metadata.value(QStringLiteral("Reminder")).toString(), QStringLiteral("kept"));

        auto coordinator = std::make_shared<store::Coordinator>(DatabaseModelInfo::diary()->modelForVersionName(QStringLiteral("19")));
        QVERIFY(coordinator->addSqliteStore(destination));
        store::Context context(coordinator);
        store::FetchRequest request;
        request.entity = context.model().entity(QStringLiteral("Bookmark"));
        QCOMPARE(context.execute(request)->first()->value(QStringLiteral("title")).toString(), QStringLiteral("Start"));
    }

    void aStepWithoutMappingMakesNoFile()
    {
        const QString directory = m_root.filePath(QStringLiteral("two"));
        writeStore(directory, QStringLiteral("18"));
        const QString destination = m_root.filePath(QStringLiteral("two-23.data"));
        DatabaseStoreMigration migration(DatabaseModelInfo::diary());
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("unable to find mapping model$")));
        QVERIFY(!migration.convertFromVersion(QStringLiteral("18"), CoreDatabase::storeURLForDirectoryPath(directory), QStringLiteral("23"), destination));
        QVERIFY(!QFile::exists(destination));
    }

    void unknownVersionsHaveNoModel()
    {
        DatabaseStoreMigration migration(DatabaseModelInfo::diary());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("unknown version name '17'$")));
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("unable to find model for version 17$")));
        QVERIFY(!migration.convertFromVersion(QStringLiteral("17"), m_root.filePath(QStringLiteral("none")), QStringLiteral("18"), m_root.filePath(QStringLiteral("x"))));
    }

    void aStoreThatIsNoStoreFailsTheStep()
    {
        const QString source = m_root.filePath(QStringLiteral("garbage.data"));
        QFile garbage(source);
        QVERIFY(garbage.open(QIODevice::WriteOnly));
        garbage.write("SQLite format 3? no.");
        garbage.close();
        const QString destination = m_root.filePath(QStringLiteral("garbage-19.data"));
        DatabaseStoreMigration migration(DatabaseModelInfo::diary());
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("migration error: .*")));
        QVERIFY(!migration.convertFromVersion(QStringLiteral("18"), source, QStringLiteral("19"), destination));
        QVERIFY(!QFile::exists(destination));
    }
};

LORVENDALE_TEST_CORE_MAIN(DatabaseStoreMigrationTest)
#include "tst_databasestoremigration.moc"
