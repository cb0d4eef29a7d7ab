#include "support/TestEnvironment.h"

#include "Core/model/Day.h"
#include "Core/model/Diary.h"
#include "Core/model/File.h"
#include "Core/model/MailFile.h"
#include "Core/store/ContextAdditions.h"
#include "Core/store/CoreDatabase.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QtTest>

#include <sqlite3.h>

using store::ManagedObject;

namespace {

QDateTime date(int day)
{
    return QDateTime(QDate(2010, 1, 1).addDays(day), QTime(0, 0), Qt::UTC);
}

// Any raise of the helpers, with its message.
template <class Call>
QString raisedName(Call call)
{
    try {
        call();
    } catch (const foundation::Exception& exception) {
        return exception.name();
    }
    return {};
}

} // namespace

class ContextAdditionsTest : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_root;
    std::unique_ptr<CoreDatabase> m_database;
    store::Context& context() { return *m_database->context(); }

private Q_SLOTS:
    void init()
    {
        m_database = std::make_unique<CoreDatabase>(DatabaseModelInfo::diary(), m_root.filePath(QUuid::createUuid().toString(QUuid::WithoutBraces)));
        QVERIFY(m_database->open());
    }

    void cleanup() { m_database.reset(); }

    void limitsAndNoLimit()
    {
        for (int i = 0; i < 30; ++i)
            Day::insert(&context())->setDate(date(i));
        QVERIFY(ContextAdditions::save(context()));
        QCOMPARE(ContextAdditions::fetchObjectsLimit(context(), Day::staticEntityClass(), {}, 20).size(), 20);
        QCOMPARE(ContextAdditions::fetchObjectsLimit(context(), Day::staticEntityClass(), {}, ContextAdditions::noLimit).size(), 30);
        QCOMPARE(ContextAdditions::fetchObjects(context(), Day::staticEntityClass(), {}).size(), 30);
        QCOMPARE(ContextAdditions::fetchObjectsOf<Day>(context(), store::Predicate::withFormat(QStringLiteral("date >= %@"), date(25))).size(), 5);
    }

    void subEntitiesOnlyWhenAsked()
    {
        MailFile* file = MailFile::insert(&context());
        file->setExtension(QStringLiteral("emlx"));
        QVERIFY(ContextAdditions::save(context()));
        QVERIFY(ContextAdditions::fetchObjects(context(), File::staticEntityClass(), {}).isEmpty());
        QCOMPARE(ContextAdditions::fetchObjectsIdsOnly(context(), File::staticEntityClass(), {}, true), QList<ManagedObject*>{file});
        QCOMPARE(ContextAdditions::fetchObjects(context(), MailFile::staticEntityClass(), {}), QList<ManagedObject*>{file});
    }

    void fetchObjectAnswersTheFirstOrNothing()
    {
        QCOMPARE(ContextAdditions::fetchObject(context(), Day::staticEntityClass(), store::Predicate::withFormat(QStringLiteral("date == %@"), date(1))), nullptr);
        Day* day = Day::insert(&context());
        day->setDate(date(1));
        // Unsaved objects are found too.
        QCOMPARE(ContextAdditions::fetchObjectOf<Day>(context(), store::Predicate::withFormat(QStringLiteral("date == %@"), date(1))), day);
        QCOMPARE(ManagedObjectAdditions::fetchObject(*day, Day::staticEntityClass(), {}), day);
    }

    void failingFetchesRaise()
    {
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("fetch error: .*keypath colour not found in entity Day.*")));
        QVERIFY(raisedName([&] { ContextAdditions::fetchObjects(context(), Day::staticEntityClass(), store::Predicate::parse(QStringLiteral("colour == 1"))); })
                    .startsWith(QStringLiteral("fetch error: ")));
        const store::EntityClass noDescription(QStringLiteral("Search"), nullptr, [] { return std::make_unique<ManagedObject>(); }, false);
        const QString expected = QStringLiteral("fetch error: object doesn't responds to selector 'entityDescriptionInManagedObjectContext:'");
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(expected) + QLatin1Char('$')));
        QCOMPARE(raisedName([&] { ContextAdditions::fetchObjects(context(), noDescription, {}); }), expected);
    }

    void savingWithoutChangesIsQuiet()
    {
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
        QVERIFY(!context().hasChanges());
        QVERIFY(ContextAdditions::save(context()));
    }

    void aFailedSaveLogsEveryDetailAndKeepsTheChanges()
    {
        // A diagram needs its type, data and period type.
        ManagedObject* diagram = context().insertNewObject(QStringLiteral("Diagram"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(": 3 detailed errors saving database: .*")));
        for (int i = 1; i <= 3; ++i) {
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(": error %1: .* is a required value\\.").arg(i)));
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(": error %1 details: .*").arg(i)));
        }
        QVERIFY(!ContextAdditions::save(context()));
        QCOMPARE(context().insertedObjects(), QList<ManagedObject*>{diagram});

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(": 3 detailed errors saving database: .*")));
        for (int i = 1; i <= 3; ++i) {
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(": error %1: .*").arg(i)));
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(": error %1 details: .*").arg(i)));
        }
        QVERIFY(!ContextAdditions::saveAndRollbackOnError(context()));
        QVERIFY(!context().hasChanges());
        QVERIFY(!diagram->isValid());
    }

    void aSaveTheStoreRefusesIsLoggedWithItsError()
    {
        Diary::insert(&context());
        m_database->context()->persistentStoreCoordinator()->setBusyTimeout(20);
        sqlite3* db = nullptr;
        sqlite3_open(CoreDatabase::storeURLForDirectoryPath(m_database->path()).toUtf8().constData(), &db);
        QCOMPARE(sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(": error saving database: .*, userInfo: .*")));
        QVERIFY(!ContextAdditions::save(context()));
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        QVERIFY(context().hasChanges());
        QVERIFY(ContextAdditions::save(context()));
    }

    void pendingEditsThatCannotBeCommittedStopTheSave()
    {
        Diary::insert(&context());
        context().setEditorCommitHook([] { return false; });
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(": cannot save because there are still uncommitted pending edits$")));
        QVERIFY(!ContextAdditions::save(context()));
        context().setEditorCommitHook({});
        QVERIFY(ContextAdditions::save(context()));
    }

    void addressesAndIdentifiersOfObjectsThatAreGone()
    {
        Day* day = Day::insert(&context());
        day->setDate(date(3));
        const QUrl address = ManagedObjectAdditions::objectUrl(*day);
        QVERIFY(address.isValid());
        QVERIFY(!day->objectID().isTemporary());
        QVERIFY(ContextAdditions::save(context()));
        QCOMPARE(ContextAdditions::objectWithURI(context(), address), day);
        QCOMPARE(ContextAdditions::objectWithURI(context(), QUrl(QStringLiteral("x-store://nowhere/Day/p1"))), nullptr);

        std::unique_ptr<store::Context> other = m_database->createNewContext();
        ManagedObject* elsewhere = ContextAdditions::objectWithObjectID(*other, day->objectID());
        QVERIFY(elsewhere);
        QCOMPARE(elsewhere->value(QStringLiteral("date")).toDateTime(), date(3));
        context().deleteObject(day);
        QVERIFY(ContextAdditions::save(context()));
        std::unique_ptr<store::Context> later = m_database->createNewContext();
        QCOMPARE(ContextAdditions::objectWithObjectID(*later, day->objectID()), nullptr);
    }

    void anObjectWithoutStoreHasNoAddress()
    {
        std::unique_ptr<store::Context> other = m_database->createNewContext();
        Day* day = Day::insert(other.get());
        QVERIFY(m_database->close());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(": error obtaining permanent ID: .*")));
        QVERIFY(!ManagedObjectAdditions::objectUrl(*day).isValid());
    }
};

LORVENDALE_TEST_CORE_MAIN(ContextAdditionsTest)
#include "tst_contextadditions.moc"
