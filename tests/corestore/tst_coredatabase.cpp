#include "DiaryStores.h"
#include "FullDisk.h"

#include "support/FilePermissions.h"
#include "support/TestEnvironment.h"

#include "Core/logging/LocalizationAdditions.h"
#include "Core/model/Day.h"
#include "Core/model/Diary.h"
#include "Core/model/Element.h"
#include "Core/model/MailElementItem.h"
#include "Core/model/MailFile.h"
#include "Core/store/ApplicationSupportDirectory.h"
#include "Core/store/ContextAdditions.h"
#include "Core/store/UsageTracking.h"
#include "platform/objectstore/SqliteStore.h"
#include "platform/system/StandardLocations.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <sqlite3.h>

using namespace diarytest;
using store::ManagedObject;

namespace {

QDateTime at(int year, int month, int day, int hour = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, 0), Qt::UTC);
}

ManagedObject* add(store::Context& context, const QString& entity, const QVariantMap& values)
{
    ManagedObject* object = context.insertNewObject(entity);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        object->setValue(it.key(), it.value());
    return object;
}

// A diary of version 18 with data in every place a later version changes.
void fillVersion18(store::Context& context)
{
    ManagedObject* diary = add(context, QStringLiteral("Diary"), {{QStringLiteral("nextFileID"), 8}});
    ManagedObject* first = add(context, QStringLiteral("Day"), {{QStringLiteral("date"), at(2009, 5, 3)}});
    ManagedObject* second = add(context, QStringLiteral("Day"), {{QStringLiteral("date"), at(2009, 5, 4)}});
    first->setToOne(QStringLiteral("diary"), diary);
    second->setToOne(QStringLiteral("diary"), diary);

    ManagedObject* mails = add(context, QStringLiteral("MailElement"), {});
    mails->setToOne(QStringLiteral("day"), first);
    ManagedObject* mail = add(context, QStringLiteral("MailElementItem"), {{QStringLiteral("internalID"), QStringLiteral("<m1@example.org>")},
                                                                          {QStringLiteral("from"), QStringLiteral("Ann")},
                                                                          {QStringLiteral("subject"), QStringLiteral("Trip to Rome")},
                                                                          {QStringLiteral("date"), at(2009, 5, 3, 9)}});
    mail->setToOne(QStringLiteral("element"), mails);
    ManagedObject* message = add(context, QStringLiteral("MailFile"), {{QStringLiteral("extension"), QStringLiteral("emlx")}, {QStringLiteral("internalID"), 7}});
    message->setToOne(QStringLiteral("diary"), diary);
    mail->setToOne(QStringLiteral("file"), message);

    ManagedObject* news = add(context, QStringLiteral("NewsElement"), {});
    news->setToOne(QStringLiteral("day"), first);
    add(context, QStringLiteral("NewsElementItem"), {{QStringLiteral("title"), QStringLiteral("Headline")}, {QStringLiteral("link"), QStringLiteral("https://news.example.org/1")}})
        ->setToOne(QStringLiteral("element"), news);

    ManagedObject* websites = add(context, QStringLiteral("WebsitesElement"), {});
    websites->setToOne(QStringLiteral("day"), second);
    add(context, QStringLiteral("WebsitesElementItem"), {{QStringLiteral("url"), QStringLiteral("https://example.org/")}})->setToOne(QStringLiteral("element"), websites);

    ManagedObject* topics = add(context, QStringLiteral("TopicElement"), {});
    topics->setToOne(QStringLiteral("day"), second);
    ManagedObject* topic = add(context, QStringLiteral("Topic"), {{QStringLiteral("name"), QStringLiteral("Holiday")}});
    topic->setToOne(QStringLiteral("diary"), diary);
    ManagedObject* tagged = add(context, QStringLiteral("TopicElementItem"), {{QStringLiteral("index"), 0}});
    tagged->setToOne(QStringLiteral("topic"), topic);
    tagged->setToOne(QStringLiteral("element"), topics);

    ManagedObject* text = add(context, QStringLiteral("TextElement"), {{QStringLiteral("textData"), QByteArray("dear diary")}});
    text->setToOne(QStringLiteral("day"), first);

    add(context, QStringLiteral("Bookmark"), {{QStringLiteral("name"), QStringLiteral("Birthday")}, {QStringLiteral("date"), at(2009, 5, 4)}, {QStringLiteral("index"), 2}})
        ->setToOne(QStringLiteral("diary"), diary);
    add(context, QStringLiteral("Diagram"), {{QStringLiteral("type"), 1}, {QStringLiteral("data"), 2}, {QStringLiteral("periodType"), 3}, {QStringLiteral("title"), QStringLiteral("Contacts")}})
        ->setToOne(QStringLiteral("diary"), diary);
    ManagedObject* search = add(context, QStringLiteral("PredicateSearch"), {{QStringLiteral("predicate"), QStringLiteral("Page CONTAINS \"Rome\"")}, {QStringLiteral("title"), QStringLiteral("Rome")}});
    search->setToOne(QStringLiteral("diary"), diary);
    search->addToMany(QStringLiteral("days"), QList<ManagedObject*>{first, second});
}

QList<ManagedObject*> all(store::Context& context, const QString& entity)
{
    store::FetchRequest request;
    request.entity = context.model().entity(entity);
    return context.execute(request).value_or(QList<ManagedObject*>());
}

QString convertingReport(int step)
{
    return foundation::format(LocalizationAdditions::localizedStringForKey(QStringLiteral("Converting"), QStringLiteral("CoreDatabase")), step);
}

class ThrowingDelegate : public CoreDatabaseDelegate {
public:
    void database(CoreDatabase*, const QString&, std::optional<double>) override { throw foundation::Exception(QStringLiteral("delegate failed")); }
};

} // namespace

class CoreDatabaseTest : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_root;
    int m_next = 0;

    QString newDirectory() { return m_root.filePath(QStringLiteral("Database%1.noindex").arg(++m_next)); }

private Q_SLOTS:
    void aMissingStoreIsCreatedInTheCurrentVersion()
    {
        const QString directory = newDirectory();
        CoreDatabase database(DatabaseModelInfo::diary(), directory);
        ReportRecorder recorder;
        database.setDelegate(&recorder);
        QVERIFY(database.description().endsWith(QStringLiteral(", not opened")));
        QVERIFY(database.open());
        QVERIFY(QFileInfo(directory).isDir());
        QCOMPARE(recorder.reports, (QStringList{QStringLiteral("progress 0.1"), QStringLiteral("progress 0.5"), QStringLiteral("progress 0.8")}));
        QVERIFY(!database.migrated());
        QVERIFY(database.opened() && database.context() && database.store());
        QCOMPARE(database.store()->metadata().value(QStringLiteral("ModelVersionName")).toString(), QStringLiteral("23"));
        QVERIFY(!database.description().endsWith(QStringLiteral(", not opened")));
        QVERIFY(database.close());
        QCOMPARE(store::SqliteStore::readMetadata(CoreDatabase::storeURLForDirectoryPath(directory), nullptr)->value(QStringLiteral("ModelVersionName")).toString(),
                 QStringLiteral("23"));
        QCOMPARE(CoreDatabase::lockURLForDirectoryPath(directory), directory + QStringLiteral("/Store.lock"));
        QVERIFY(!QFile::exists(CoreDatabase::lockURLForDirectoryPath(directory)));
    }

    void aVersion18StoreIsConvertedInFourStepsWithItsData()
    {
        const QString directory = newDirectory();
        writeStore(directory, QStringLiteral("18"), fillVersion18, {{QStringLiteral("PasswordHash"), QStringLiteral("$argon2id$verifier")}});
        const QString identifier = store::SqliteStore::readMetadata(CoreDatabase::storeURLForDirectoryPath(directory), nullptr)->value(store::MetadataKey::StoreUUID).toString();
        const QStringList temporaryBefore = temporaryFiles();

        CoreDatabase database(DatabaseModelInfo::diary(), directory);
        ReportRecorder recorder;
        database.setDelegate(&recorder);
        foundation::Error error;
        QVERIFY2(database.open(&error), qPrintable(error.description()));
        QCOMPARE(recorder.reports, (QStringList{QStringLiteral("progress 0.1"), convertingReport(1), convertingReport(2), convertingReport(3),
                                                convertingReport(4), QStringLiteral("progress 0.5"), QStringLiteral("progress 0.8")}));
        QVERIFY(database.migrated());
        QCOMPARE(temporaryFiles(), temporaryBefore);
        // The converted store and the marker of the open store, no copies.
        QCOMPARE(QDir(directory).entryList(QDir::Files), (QStringList{QStringLiteral("Store.data"), QStringLiteral("Store.open")}));
        const QVariantMap metadata = database.store()->metadata();
        QCOMPARE(metadata.value(QStringLiteral("ModelVersionName")).toString(), QStringLiteral("23"));
        QCOMPARE(metadata.value(QStringLiteral("PasswordHash")).toString(), QStringLiteral("$argon2id$verifier"));
        QCOMPARE(metadata.value(store::MetadataKey::StoreUUID).toString(), identifier);

        store::Context& context = *database.context();
        // 18 -> 19: the bookmark's name became its title.
        ManagedObject* bookmark = all(context, QStringLiteral("Bookmark")).value(0);
        QCOMPARE(bookmark->value(QStringLiteral("title")).toString(), QStringLiteral("Birthday"));
        QCOMPARE(bookmark->value(QStringLiteral("date")).toDateTime(), at(2009, 5, 4));
        QCOMPARE(bookmark->value(QStringLiteral("index")).toLongLong(), 2);
        // 19 -> 20: mails gained the flag, cleared.
        const QList<MailElementItem*> mails = ContextAdditions::fetchObjectsOf<MailElementItem>(context, {});
        QCOMPARE(mails.size(), 1);
        QCOMPARE(mails.first()->deletedByUser(), false);
        QCOMPARE(mails.first()->subject(), QStringLiteral("Trip to Rome"));
        QCOMPARE(mails.first()->date(), at(2009, 5, 3, 9));
        QCOMPARE(mails.first()->file()->internalID(), std::optional<qint64>(7));
        QCOMPARE(mails.first()->file()->extension(), QStringLiteral("emlx"));
        QCOMPARE(mails.first()->toOne(QStringLiteral("element"))->valueForKeyPath(QStringLiteral("day.date")).toDateTime(), at(2009, 5, 3));
        // 20 -> 21: the news link became its address; pages have no domain yet.
        ManagedObject* news = all(context, QStringLiteral("NewsElementItem")).value(0);
        QCOMPARE(news->value(QStringLiteral("url")).toString(), QStringLiteral("https://news.example.org/1"));
        QCOMPARE(news->value(QStringLiteral("title")).toString(), QStringLiteral("Headline"));
        QCOMPARE(news->value(QStringLiteral("userDeleted")).toBool(), false);
        ManagedObject* page = all(context, QStringLiteral("WebsitesElementItem")).value(0);
        QCOMPARE(page->toOne(QStringLiteral("domain")), nullptr);
        QCOMPARE(page->value(QStringLiteral("url")).toString(), QStringLiteral("https://example.org/"));
        // 21 -> 23: topic items gained their type, searches their flag, diagrams no split.
        ManagedObject* tagged = all(context, QStringLiteral("TopicElementItem")).value(0);
        QCOMPARE(tagged->value(QStringLiteral("type")).toLongLong(), 0);
        QCOMPARE(tagged->valueForKeyPath(QStringLiteral("topic.name")).toString(), QStringLiteral("Holiday"));
        ManagedObject* search = all(context, QStringLiteral("PredicateSearch")).value(0);
        QCOMPARE(search->value(QStringLiteral("temporary")).toBool(), false);
        QCOMPARE(search->value(QStringLiteral("predicate")).toString(), QStringLiteral("Page CONTAINS \"Rome\""));
        QCOMPARE(search->toMany(QStringLiteral("days")).size(), 2);
        ManagedObject* diagram = all(context, QStringLiteral("Diagram")).value(0);
        QVERIFY(!diagram->value(QStringLiteral("splitUnit")).isValid());
        QCOMPARE(diagram->value(QStringLiteral("type")).toLongLong(), 1);
        QCOMPARE(diagram->value(QStringLiteral("data")).toLongLong(), 2);
        // The diary and its days as the classes of the current version.
        const QList<Diary*> diaries = ContextAdditions::fetchObjectsOf<Diary>(context, {});
        QCOMPARE(diaries.size(), 1);
        QCOMPARE(diaries.first()->nextFileID(), 8);
        QCOMPARE(diaries.first()->days().size(), 2);
        QCOMPARE(ContextAdditions::fetchObjectOf<Day>(context, store::Predicate::withFormat(QStringLiteral("date == %@"), at(2009, 5, 3)))->elements().size(), 3);
        // Entities that did not exist before are usable.
        ManagedObject* domain = context.insertNewObject(QStringLiteral("WebsitesDomain"));
        domain->setValue(QStringLiteral("name"), QStringLiteral("example.org"));
        page->setToOne(QStringLiteral("domain"), domain);
        QVERIFY(context.save());
    }

    void laterVersionsTakeTheRemainingSteps_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<int>("steps");
        QTest::newRow("22") << "22" << 1;
        QTest::newRow("21 goes straight to 23") << "21" << 1;
        QTest::newRow("20") << "20" << 2;
    }

    void laterVersionsTakeTheRemainingSteps()
    {
        QFETCH(QString, version);
        QFETCH(int, steps);
        const QString directory = newDirectory();
        writeStore(directory, version, [](store::Context& context) { context.insertNewObject(QStringLiteral("Diary")); });
        CoreDatabase database(DatabaseModelInfo::diary(), directory);
        ReportRecorder recorder;
        database.setDelegate(&recorder);
        QVERIFY(database.open());
        QStringList expected{QStringLiteral("progress 0.1")};
        for (int step = 1; step <= steps; ++step)
            expected.append(convertingReport(step));
        expected += QStringList{QStringLiteral("progress 0.5"), QStringLiteral("progress 0.8")};
        QCOMPARE(recorder.reports, expected);
        QVERIFY(database.migrated());
        QCOMPARE(all(*database.context(), QStringLiteral("Diary")).size(), 1);
    }

    void unknownVersionsAreRefusedAndTheFileIsUntouched_data()
    {
        QTest::addColumn<QString>("version");
        QTest::newRow("older") << "17";
        QTest::newRow("newer") << "24";
    }

    void unknownVersionsAreRefusedAndTheFileIsUntouched()
    {
        QFETCH(QString, version);
        const QString directory = newDirectory();
        writeStore(directory, QStringLiteral("18"), fillVersion18, {}, version);
        const QString file = CoreDatabase::storeURLForDirectoryPath(directory);
        const QByteArray before = fileHash(file);
        const QDateTime modified = QFileInfo(file).lastModified();
        CoreDatabase database(DatabaseModelInfo::diary(), directory);
        foundation::Error error;
        QVERIFY(!database.open(&error));
        QCOMPARE(error.localizedDescription(), QStringLiteral("Unexpected exception while opening database."));
        QCOMPARE(error.domain(), QStringLiteral("Lorvendale"));
        QCOMPARE(error.code(), 1);
        QCOMPARE(error.userInfo().value(QStringLiteral("KSUnderlyingExceptionKey")).value<foundation::Exception>().name(), QStringLiteral("no temp path"));
        QVERIFY(!database.opened());
        QCOMPARE(fileHash(file), before);
        QCOMPARE(QFileInfo(file).lastModified(), modified);
    }

    void aStoreWithoutVersionIsRefused()
    {
        const QString directory = newDirectory();
        writeStore(directory, QStringLiteral("23"));
        const QString file = CoreDatabase::storeURLForDirectoryPath(directory);
        QVariantMap metadata = *store::SqliteStore::readMetadata(file, nullptr);
        metadata.remove(QStringLiteral("ModelVersionName"));
        QVERIFY(store::SqliteStore::writeMetadata(file, metadata, nullptr));
        CoreDatabase database(DatabaseModelInfo::diary(), directory);
        foundation::Error error;
        QVERIFY(!database.open(&error));
        QCOMPARE(error.localizedDescription(), QStringLiteral("Missing metadata key 'ModelVersionName'"));
        QCOMPARE(error.localizedFailureReason(), QStringLiteral("The file \u201c%1\u201d is not a diary.").arg(file));
    }

    void aStoreOfAnotherModelOrNoStoreAtAllIsRefused()
    {
        const QString directory = newDirectory();
        writeStore(directory, QStringLiteral("23"));
        const QString file = CoreDatabase::storeURLForDirectoryPath(directory);
        QVariantMap metadata = *store::SqliteStore::readMetadata(file, nullptr);
        metadata.insert(store::MetadataKey::StoreModelHash, QStringLiteral("another model"));
        QVERIFY(store::SqliteStore::writeMetadata(file, metadata, nullptr));
        CoreDatabase database(DatabaseModelInfo::diary(), directory);
        foundation::Error error;
        QVERIFY(!database.open(&error));
        QCOMPARE(error.localizedDescription(), QStringLiteral("Model is not compatible with stored data."));

        const QString broken = newDirectory();
        QDir().mkpath(broken);
        QFile garbage(CoreDatabase::storeURLForDirectoryPath(broken));
        QVERIFY(garbage.open(QIODevice::WriteOnly));
        garbage.write(QByteArray(4096, 'x'));
        garbage.close();
        const QByteArray before = fileHash(garbage.fileName());
        CoreDatabase brokenDatabase(DatabaseModelInfo::diary(), broken);
        QVERIFY(!brokenDatabase.open(&error));
        QCOMPARE(error.localizedDescription(), QStringLiteral("Unable to access metadata at path %1.").arg(garbage.fileName()));
        QCOMPARE(error.localizedFailureReason(), QStringLiteral("The file \u201c%1\u201d is not a diary.").arg(garbage.fileName()));
        QVERIFY(!error.errorForKey(foundation::ErrorKey::UnderlyingError).isNull());
        QCOMPARE(fileHash(garbage.fileName()), before);
    }

    // The pages of the file are read at the opening only after an end without closing (the
    // marker of the open store is left): a damaged store is refused there, its bytes untouched.
    // After a closed end they are checked in the background while the store is used: damage
    // found there is told once, and nothing more is written to the file from then on.
    void aDamagedStoreIsRefusedAtTheOpeningOrStopsBeingWritten_data()
    {
        QTest::addColumn<bool>("endedWithoutClosing");
        QTest::addColumn<bool>("damaged");
        QTest::newRow("damaged, ended without closing: refused at the opening") << true << true;
        QTest::newRow("damaged, closed: told while open, written no more") << false << true;
        QTest::newRow("healthy, ended without closing") << true << false;
        QTest::newRow("healthy, closed") << false << false;
    }

    void aDamagedStoreIsRefusedAtTheOpeningOrStopsBeingWritten()
    {
        QFETCH(bool, endedWithoutClosing);
        QFETCH(bool, damaged);
        const QString directory = newDirectory();
        writeStore(directory, QStringLiteral("23"), [](store::Context& context) { add(context, QStringLiteral("Diary"), {{QStringLiteral("nextFileID"), 8}}); });
        const QString file = CoreDatabase::storeURLForDirectoryPath(directory);
        {
            CoreDatabase previous(DatabaseModelInfo::diary(), directory);
            QVERIFY(previous.open());
            if (!endedWithoutClosing)
                QVERIFY(previous.close());
            // Else it goes as a program that ends without closing the store.
        }
        if (damaged)
            damageTable(file, QStringLiteral("ZDIARY"));
        const QByteArray before = fileHash(file);

        CoreDatabase database(DatabaseModelInfo::diary(), directory);
        QSignalSpy troubles(&database, &CoreDatabase::troubleFound);
        foundation::Error error;
        if (damaged && endedWithoutClosing) {
            QVERIFY(!database.open(&error));
            QCOMPARE(error.localizedDescription(), QStringLiteral("The store did not pass its check."));
            QCOMPARE(error.localizedFailureReason(), QStringLiteral("The diary file \u201c%1\u201d is damaged.").arg(file));
            QVERIFY(!database.opened());
            QCOMPARE(fileHash(file), before);
            return;
        }
        QVERIFY(database.open(&error));
        // After an end without closing the check is over once the store is open.
        if (endedWithoutClosing)
            QVERIFY(!database.isCheckingStore());
        if (!damaged) {
            QVERIFY(database.waitForStoreCheck());
            QCoreApplication::processEvents();
            add(*database.context(), QStringLiteral("Day"), {{QStringLiteral("date"), at(2011, 3, 4)}});
            QVERIFY(database.context()->save());
            QCOMPARE(database.trouble(), CoreDatabase::Trouble::None);
            QVERIFY(troubles.isEmpty());
            QVERIFY(database.close());
            QVERIFY(!QFileInfo::exists(CoreDatabase::openMarkerURLForDirectoryPath(directory)));
            return;
        }
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("the check of the store failed: The diary file .* is damaged\\.$")));
        QVERIFY(troubles.wait());
        QCOMPARE(troubles.first().first().value<CoreDatabase::Trouble>(), CoreDatabase::Trouble::Damaged);
        QCOMPARE(database.trouble(), CoreDatabase::Trouble::Damaged);
        QCOMPARE(database.waitForStoreCheck(&error), false);
        QCOMPARE(error.localizedFailureReason(), QStringLiteral("The diary file \u201c%1\u201d is damaged.").arg(file));
        // A day would go to a table the damage spared: it is refused all the same.
        add(*database.context(), QStringLiteral("Day"), {{QStringLiteral("date"), at(2011, 3, 4)}});
        foundation::Error saveError;
        QVERIFY(!database.context()->save(&saveError));
        QCOMPARE(store::sqlite::fileTroubleOf(saveError), store::sqlite::FileTrouble::Damaged);
        QCoreApplication::processEvents();
        QCOMPARE(troubles.size(), 1);
        QCOMPARE(fileHash(file), before);
        // Closed, it is checked at the next opening and refused there.
        QVERIFY(database.close());
        CoreDatabase next(DatabaseModelInfo::diary(), directory);
        QVERIFY(!next.open(&error));
        QCOMPARE(error.localizedDescription(), QStringLiteral("The store did not pass its check."));
        QCOMPARE(fileHash(file), before);
    }

    // Damage that comes while the store is open shows at the first save that meets it: told once.
    void aSaveThatMeetsDamageIsToldOnce()
    {
        const QString directory = newDirectory();
        writeStore(directory, QStringLiteral("23"), [](store::Context& context) { add(context, QStringLiteral("Diary"), {{QStringLiteral("nextFileID"), 8}}); });
        CoreDatabase database(DatabaseModelInfo::diary(), directory);
        QVERIFY(database.open());
        QCOMPARE(database.trouble(), CoreDatabase::Trouble::None);
        // The damage comes after the check of the opened store passed.
        QTRY_VERIFY(!database.isCheckingStore());
        QSignalSpy troubles(&database, &CoreDatabase::troubleFound);
        damageTable(database.storeFile(), QStringLiteral("ZDIARY"));
        for (int attempt = 0; attempt < 2; ++attempt) {
            add(*database.context(), QStringLiteral("Diary"), {{QStringLiteral("nextFileID"), 9}});
            QVERIFY(!database.context()->save());
        }
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("a save failed: The diary file .* is damaged\\.$")));
        QVERIFY(troubles.wait());
        QCoreApplication::processEvents();
        QCOMPARE(troubles.size(), 1);
        QCOMPARE(troubles.first().first().value<CoreDatabase::Trouble>(), CoreDatabase::Trouble::Damaged);
        QCOMPARE(database.trouble(), CoreDatabase::Trouble::Damaged);
        // Once told, nothing more is written, not even to the tables the damage spared.
        database.context()->rollback();
        const QByteArray told = fileHash(database.storeFile());
        add(*database.context(), QStringLiteral("Day"), {{QStringLiteral("date"), at(2011, 3, 4)}});
        foundation::Error refusal;
        QVERIFY(!database.context()->save(&refusal));
        QCOMPARE(store::sqlite::fileTroubleOf(refusal), store::sqlite::FileTrouble::Damaged);
        QCOMPARE(fileHash(database.storeFile()), told);
        QCoreApplication::processEvents();
        QCOMPARE(troubles.size(), 1);
        database.close(nullptr, true);
    }

    // A disk that runs full is told once, at the first save that fails for it (the log saying why);
    // the changes wait in the context, the first save once there is room again stores them all
    // and ends the trouble, and the next time the disk is full it is told again.
    void aFullDiskIsToldOnceUntilThereIsRoomAgain()
    {
        const QString directory = newDirectory();
        writeStore(directory, QStringLiteral("23"), [](store::Context& context) { add(context, QStringLiteral("Diary"), {{QStringLiteral("nextFileID"), 1}}); });
        FullDisk disk;
        CoreDatabase database(DatabaseModelInfo::diary(), directory);
        QVERIFY(database.open());
        QSignalSpy found(&database, &CoreDatabase::troubleFound);
        QSignalSpy ended(&database, &CoreDatabase::troubleEnded);
        store::Context& context = *database.context();

        for (int episode = 1; episode <= 2; ++episode) {
            disk.setFull(true);
            for (int attempt = 0; attempt < 3; ++attempt) {
                add(context, QStringLiteral("Diary"), {{QStringLiteral("nextFileID"), 10 * episode + attempt}});
                foundation::Error failure;
                QVERIFY(!context.save(&failure));
                QVERIFY2(failure.localizedDescription().contains(QStringLiteral("database or disk is full")), qPrintable(failure.localizedDescription()));
                QCOMPARE(CoreDatabase::troubleOf(failure), CoreDatabase::Trouble::Full);
            }
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("a save failed: The disk that holds the diary file .* is full\\.$")));
            QTRY_COMPARE(found.size(), episode);
            QCOMPARE(found.last().first().value<CoreDatabase::Trouble>(), CoreDatabase::Trouble::Full);
            QCOMPARE(database.trouble(), CoreDatabase::Trouble::Full);

            disk.setFull(false);
            QVERIFY(context.hasChanges());
            QVERIFY(context.save());
            QTRY_COMPARE(ended.size(), episode);
            QCOMPARE(database.trouble(), CoreDatabase::Trouble::None);
            QCOMPARE(found.size(), episode);
        }
        QVERIFY(disk.refusedWrites() >= 6);
        QCOMPARE(ContextAdditions::fetchObjectsOf<Diary>(context, {}).size(), 7);
        database.close(nullptr, true);

        // Everything that waited is in the file.
        CoreDatabase reopened(DatabaseModelInfo::diary(), directory);
        QVERIFY(reopened.open());
        QCOMPARE(ContextAdditions::fetchObjectsOf<Diary>(*reopened.context(), {}).size(), 7);
        reopened.close(nullptr, true);
    }

    // A file removed while the diary is open: the save that meets it says the file is missing.
    void aSaveAfterTheFileWentSaysItIsMissing()
    {
        const QString directory = newDirectory();
        writeStore(directory, QStringLiteral("23"), [](store::Context& context) { add(context, QStringLiteral("Diary"), {{QStringLiteral("nextFileID"), 8}}); });
        CoreDatabase database(DatabaseModelInfo::diary(), directory);
        QVERIFY(database.open());
        QSignalSpy troubles(&database, &CoreDatabase::troubleFound);
        QVERIFY(QFile::remove(database.storeFile()));
        add(*database.context(), QStringLiteral("Diary"), {{QStringLiteral("nextFileID"), 9}});
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("a save failed: The diary file \u201c%1\u201d is missing\\.$")
                                                                  .arg(QRegularExpression::escape(database.storeFile()))));
        QVERIFY(!database.context()->save());
        QVERIFY(troubles.wait());
        QCOMPARE(troubles.first().first().value<CoreDatabase::Trouble>(), CoreDatabase::Trouble::ReadOnly);
        QVERIFY(!QFileInfo::exists(database.storeFile()));
        database.close(nullptr, true);
    }

    void aStoreThatCannotBeWrittenIsOpenedAndSaysSo_data()
    {
        QTest::addColumn<bool>("folder");
        QTest::newRow("the file") << false;
        QTest::newRow("its folder") << true;
    }

    void aStoreThatCannotBeWrittenIsOpenedAndSaysSo()
    {
        QFETCH(bool, folder);
        const QString directory = newDirectory();
        writeStore(directory, QStringLiteral("23"));
        const QString file = CoreDatabase::storeURLForDirectoryPath(directory);
        const QString locked = folder ? directory : file;
        const QFileDevice::Permissions permissions = QFile::permissions(locked);
        QVERIFY(QFile::setPermissions(locked, permissions & ~(QFileDevice::WriteOwner | QFileDevice::WriteUser | QFileDevice::WriteGroup | QFileDevice::WriteOther)));
        const auto restore = qScopeGuard([&] { QFile::setPermissions(locked, permissions); });
        const testsupport::FilePermissionsHeeded heeded;
        CoreDatabase database(DatabaseModelInfo::diary(), directory);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("cannot be written$")));
        QVERIFY(database.open());
        QCOMPARE(database.trouble(), CoreDatabase::Trouble::ReadOnly);
        database.close(nullptr, true);
    }

    void aFailingStepLeavesTheStoreAndNoCopies()
    {
        // A model bundle whose step from 19 to 20 has no mapping.
        QTemporaryDir bundle;
        for (const QString& folder : {QStringLiteral("Diary.momd"), QStringLiteral("mappings")}) {
            QDir().mkpath(bundle.filePath(folder));
            for (const QString& name : QDir(QStringLiteral(":/model/") + folder).entryList(QDir::Files))
                QFile::copy(QStringLiteral(":/model/%1/%2").arg(folder, name), bundle.filePath(folder + QLatin1Char('/') + name));
        }
        QVERIFY(QFile::remove(bundle.filePath(QStringLiteral("mappings/19-20.json"))));
        const auto modelInfo = DatabaseModelInfo::create(QStringLiteral("Diary"), bundle.path());
        QVERIFY(modelInfo);

        const QString directory = newDirectory();
        writeStore(directory, QStringLiteral("18"), fillVersion18);
        const QString file = CoreDatabase::storeURLForDirectoryPath(directory);
        const QByteArray before = fileHash(file);
        const QStringList temporaryBefore = temporaryFiles();
        CoreDatabase database(modelInfo, directory);
        ReportRecorder recorder;
        database.setDelegate(&recorder);
        foundation::Error error;
        QVERIFY(!database.open(&error));
        QCOMPARE(error.localizedDescription(), QStringLiteral("Migration error. Unable to convert from database version 19 to version 20"));
        QCOMPARE(recorder.reports, (QStringList{QStringLiteral("progress 0.1"), convertingReport(1), convertingReport(2)}));
        QCOMPARE(fileHash(file), before);
        QCOMPARE(temporaryFiles(), temporaryBefore);
        QVERIFY(!database.opened());
        QVERIFY(!database.migrated());
    }

    void aLeftOverJournalIsRolledBackBeforeTheMetadataIsRead()
    {
        const QString directory = newDirectory();
        writeStore(directory, QStringLiteral("23"), [](store::Context& context) {
            for (int i = 0; i < 50; ++i)
                context.insertNewObject(QStringLiteral("Bookmark"))->setValue(QStringLiteral("title"), QStringLiteral("kept %1").arg(i));
        });
        const QString file = CoreDatabase::storeURLForDirectoryPath(directory);
        const QByteArray committed = fileHash(file);

        // A write transaction that already reached the file, caught with its journal as a
        // crash would leave them.
        const QString crashed = newDirectory();
        QDir().mkpath(crashed);
        const QString crashedFile = CoreDatabase::storeURLForDirectoryPath(crashed);
        sqlite3* db = nullptr;
        QCOMPARE(sqlite3_open(file.toUtf8().constData(), &db), SQLITE_OK);
        QCOMPARE(sqlite3_exec(db, "PRAGMA cache_size=10; BEGIN IMMEDIATE; UPDATE ZBOOKMARK SET ZTITLE = 'lost';", nullptr, nullptr, nullptr), SQLITE_OK);
        const QString big = QStringLiteral("INSERT INTO ZBOOKMARK (Z_PK, Z_ENT, ZTITLE) VALUES (%1, 1, '%2')");
        for (int i = 1000; i < 1400; ++i)
            QCOMPARE(sqlite3_exec(db, big.arg(i).arg(QString(2000, QLatin1Char('x'))).toUtf8().constData(), nullptr, nullptr, nullptr), SQLITE_OK);
        QVERIFY(QFile::exists(file + QStringLiteral("-journal")));
        QVERIFY(QFile::copy(file, crashedFile));
        QVERIFY(QFile::copy(file + QStringLiteral("-journal"), crashedFile + QStringLiteral("-journal")));
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        QVERIFY(fileHash(crashedFile) != committed);

        CoreDatabase database(DatabaseModelInfo::diary(), crashed);
        QVERIFY(database.open());
        QVERIFY(!QFile::exists(crashedFile + QStringLiteral("-journal")));
        const QList<ManagedObject*> bookmarks = all(*database.context(), QStringLiteral("Bookmark"));
        QCOMPARE(bookmarks.size(), 50);
        for (const ManagedObject* bookmark : bookmarks)
            QVERIFY(bookmark->value(QStringLiteral("title")).toString().startsWith(QStringLiteral("kept ")));
        QFile log(UsageTracking::sharedTracker().path());
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(log.readAll().contains("journal already exists\n"));
    }

    void aJournalWithNothingToUndoIsReportedAndLeft()
    {
        const QString directory = newDirectory();
        writeStore(directory, QStringLiteral("23"), [](store::Context& context) { context.insertNewObject(QStringLiteral("Diary")); });
        const QString journal = CoreDatabase::storeURLForDirectoryPath(directory) + QStringLiteral("-journal");
        QFile stale(journal);
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.write(QByteArray(512, '\0'));
        stale.close();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("CoreDatabase: journal file still exists$")));
        CoreDatabase database(DatabaseModelInfo::diary(), directory);
        QVERIFY(database.open());
        QCOMPARE(all(*database.context(), QStringLiteral("Diary")).size(), 1);
        QFile log(UsageTracking::sharedTracker().path());
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(log.readAll().contains("journal already exists\njournal file still exists\n"));
    }

    void closingFollowsTheForcedFlag()
    {
        CoreDatabase database(DatabaseModelInfo::diary(), newDirectory());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("not opened: cannot close database because it isn't opened$")));
        QVERIFY(!database.close());
        QVERIFY(database.open());
        QVERIFY(database.close(nullptr, true));
        QVERIFY(!database.context());
        QVERIFY(!database.store());
        QVERIFY(database.open());
        QVERIFY(database.closeAndDelete());
        QVERIFY(!QFileInfo::exists(database.path()));
    }

    void theDataFolderIsTheSameForEveryObject()
    {
        CoreDatabase database(DatabaseModelInfo::diary(), newDirectory());
        QVERIFY(database.open());
        Diary* diary = Diary::insert(database.context());
        QVERIFY(diary->objectID().isTemporary());
        const QString folder = database.dataPathForObject(diary);
        QCOMPARE(folder, database.path() + QStringLiteral("/Diary_62"));
        QVERIFY(QFileInfo(folder).isDir());
        QVERIFY(!diary->objectID().isTemporary());
        QCOMPARE(database.dataPathForObject(Day::insert(database.context())), folder);
        QCOMPARE(database.dataPathForObject(nullptr), folder);
    }

    void furtherContextsAndDelegatesDoNotDisturbTheStore()
    {
        CoreDatabase database(DatabaseModelInfo::diary(), newDirectory());
        ThrowingDelegate delegate;
        database.setDelegate(&delegate);
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("informDelegateAboutOpeningOperation: delegate failed$")));
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("informDelegateAboutOpeningOperation: delegate failed$")));
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("informDelegateAboutOpeningOperation: delegate failed$")));
        QVERIFY(database.open());
        Diary::insert(database.context());
        QVERIFY(database.context()->save());
        {
            std::unique_ptr<store::Context> worker = database.createNewContext();
            QCOMPARE(database.additionalContexts(), QList<store::Context*>{worker.get()});
            QCOMPARE(all(*worker, QStringLiteral("Diary")).size(), 1);
        }
        QVERIFY(database.additionalContexts().isEmpty());
    }

    void theModelInfoNamesTheVersions()
    {
        const auto info = DatabaseModelInfo::diary();
        QCOMPARE(info->currentVersionName(), QStringLiteral("23"));
        QCOMPARE(info->allVersionNames(), (QStringList{QStringLiteral("18"), QStringLiteral("19"), QStringLiteral("20"), QStringLiteral("21"),
                                                       QStringLiteral("22"), QStringLiteral("23")}));
        QVERIFY(info->description().endsWith(QStringLiteral(": name 'Diary', in bundle ':/model', latest version '23'")));
        const auto current = info->modelForVersionName(QStringLiteral("23"));
        QCOMPARE(current->entities().size(), 52);
        QCOMPARE(current->entity(QStringLiteral("Day"))->className(), QStringLiteral("Day"));
        QVERIFY(info->modelForVersionName(QStringLiteral("22"))->entity(QStringLiteral("Day"))->className().isEmpty());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("unknown version name '99'$")));
        QVERIFY(!info->modelForVersionName(QStringLiteral("99")));

        QTemporaryDir empty;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("unable to find the model version info file$")));
        QVERIFY(!DatabaseModelInfo::create(QStringLiteral("Diary"), empty.path()));
        QDir().mkpath(empty.filePath(QStringLiteral("Diary.momd")));
        QFile broken(empty.filePath(QStringLiteral("Diary.momd/VersionInfo.plist")));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("not a property list");
        broken.close();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("unable to load model version info file$")));
        QVERIFY(!DatabaseModelInfo::create(QStringLiteral("Diary"), empty.path()));
    }

    void everyEntityOfTheModelHasObjectsWithOrWithoutAClass()
    {
        CoreDatabase database(DatabaseModelInfo::diary(), newDirectory());
        QVERIFY(database.open());
        store::Context& context = *database.context();
        for (const store::Entity* entity : context.model().entities()) {
            if (entity->isAbstract())
                continue;
            ManagedObject* object = context.insertNewObject(*entity);
            QCOMPARE(&object->entity(), entity);
        }
        QVERIFY(dynamic_cast<Element*>(context.insertNewObject(QStringLiteral("ChatElement"))));
        QCOMPARE(context.insertNewObject(QStringLiteral("ChatElementItem"))->entityClass().name(), QStringLiteral("ChatElementItem"));
        QCOMPARE(context.insertNewObject(QStringLiteral("MailFile"))->entityClass().name(), QStringLiteral("MailFile"));
        QVERIFY(store::EntityClassRegistry::shared().classNamed(QStringLiteral("TextElement"))->isSubclassOf(Element::staticEntityClass()));
        context.rollback();
    }
};

LORVENDALE_TEST_MAIN(CoreDatabaseTest)
#include "tst_coredatabase.moc"
