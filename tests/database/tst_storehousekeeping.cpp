#include "support/TestEnvironment.h"

#include "../model/DiaryFixture.h"

#include "Core/model/Day.h"
#include "Core/model/ElementFileRemoval.h"
#include "Core/model/File.h"
#include "Core/store/ContextAdditions.h"
#include "MacOS/shell/database/DatabaseLeakedObjectCollector.h"
#include "MacOS/shell/database/DatabaseTrashDetector.h"
#include "MacOS/shell/database/DiaryDatabaseAutosaver.h"
#include "MacOS/shell/database/FileDeletionTracker.h"
#include "platform/objectstore/Context.h"
#include "platform/system/DirectoryWatch.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

using diarytest::DiaryFixture;

// The services that keep a loaded store healthy.
class StoreHousekeepingTest : public QObject {
    Q_OBJECT

private:
    static Day* newDay(DiaryFixture& fixture, int dayOfMonth)
    {
        return fixture.diary()->dayWithDate(QDateTime(QDate(2023, 5, dayOfMonth), QTime(0, 0), Qt::UTC));
    }

    static store::ManagedObject* insert(DiaryFixture& fixture, const QString& entity)
    {
        return fixture.context().insertNewObject(entity);
    }

    // A file object of the diary whose disk file holds the bytes.
    static File* fileWithData(DiaryFixture& fixture, const QByteArray& data)
    {
        auto* file = static_cast<File*>(insert(fixture, QStringLiteral("PhotoFile")));
        file->setDiary(fixture.diary());
        file->copyData(data);
        return file;
    }

    static QString filesFolder(DiaryFixture& fixture) { return QDir(fixture.diary()->dataPath()).filePath(QStringLiteral("files")); }

private Q_SLOTS:
    void aBurstOfChangesIsSavedOnceTwoSecondsAfterTheFirst()
    {
        DiaryFixture fixture;
        fixture.save();
        // The moments the store announced changes and saved, taken as they happen (and before
        // the autosaver hears of them): a loaded machine makes the save late, never early.
        QElapsedTimer clock;
        clock.start();
        std::optional<qint64> firstChange;
        qint64 lastChange = 0;
        std::optional<qint64> saved;
        connect(&fixture.context(), &store::Context::objectsDidChange, this, [&] {
            if (saved)
                return;
            lastChange = clock.elapsed();
            if (!firstChange)
                firstChange = lastChange;
        });
        connect(&fixture.context(), &store::Context::didSave, this, [&] {
            if (!saved)
                saved = clock.elapsed();
        });
        DiaryDatabaseAutosaver autosaver(&fixture.context());
        QSignalSpy saves(&fixture.context(), &store::Context::didSave);
        // Changes for most of the two seconds, or until a slow machine has already saved.
        int change = 0;
        do {
            newDay(fixture, ++change);
            QTest::qWait(100);
        } while (clock.elapsed() < 1700 && saves.isEmpty() && change < 28);
        QVERIFY(!saves.isEmpty() || autosaver.isSavePending());
        QTRY_COMPARE_WITH_TIMEOUT(saves.size(), 1, 10000);
        QVERIFY(firstChange && saved);
        // Two seconds after the first change (a coarse timer may fire up to 5 % early), and not
        // postponed by the later ones: that would put the save two seconds after the last.
        QVERIFY2(*saved - *firstChange >= 1900, qPrintable(QString::number(*saved - *firstChange)));
        QVERIFY2(*saved - lastChange < 1900, qPrintable(QStringLiteral("%1 after the last change").arg(*saved - lastChange)));
        QVERIFY(!fixture.context().hasChanges());
        QTest::qWait(2500);
        QCOMPARE(saves.size(), 1);
    }

    void anyOtherSaveCancelsThePendingOne()
    {
        DiaryFixture fixture;
        fixture.save();
        DiaryDatabaseAutosaver autosaver(&fixture.context());
        QSignalSpy saves(&fixture.context(), &store::Context::didSave);
        newDay(fixture, 1);
        // Announced at once: the two seconds cannot pass before the check.
        fixture.context().processPendingChanges();
        QVERIFY(autosaver.isSavePending());
        QVERIFY(fixture.save());
        QVERIFY(!autosaver.isSavePending());
        // Past the moment the cancelled timer would have saved.
        QTest::qWait(2500);
        QCOMPARE(saves.size(), 1);
    }

    void aDisposedAutosaverSavesNothing()
    {
        DiaryFixture fixture;
        fixture.save();
        DiaryDatabaseAutosaver autosaver(&fixture.context());
        QSignalSpy saves(&fixture.context(), &store::Context::didSave);
        newDay(fixture, 2);
        // Announced at once: the two seconds cannot pass before the check.
        fixture.context().processPendingChanges();
        QVERIFY(autosaver.isSavePending());
        autosaver.dispose();
        QVERIFY(!autosaver.isSavePending());
        newDay(fixture, 3);
        QTest::qWait(2500);
        QVERIFY(saves.isEmpty());
        QVERIFY(fixture.context().hasChanges());
    }

    void unreferencedTopicsPlacesAndPersonsAreCollected()
    {
        DiaryFixture fixture;
        auto named = [&fixture](const QString& entity, const QString& name) {
            store::ManagedObject* object = insert(fixture, entity);
            object->setValue(QStringLiteral("name"), name);
            return object;
        };
        store::ManagedObject* keptTopic = named(QStringLiteral("Topic"), QStringLiteral("garden"));
        named(QStringLiteral("Topic"), QStringLiteral("leaked"));
        named(QStringLiteral("Place"), QStringLiteral("nowhere"));
        store::ManagedObject* keptPerson = named(QStringLiteral("Person"), QStringLiteral("Ada"));
        store::ManagedObject* topicItem = insert(fixture, QStringLiteral("TopicElementItem"));
        topicItem->setToOne(QStringLiteral("topic"), keptTopic);
        store::ManagedObject* personItem = insert(fixture, QStringLiteral("PersonsElementItem"));
        personItem->setToOne(QStringLiteral("person"), keptPerson);
        QVERIFY(fixture.save());

        DatabaseLeakedObjectCollector collector(&fixture.context());
        QCOMPARE(collector.collect(), 2);
        QVERIFY(!fixture.context().hasChanges());
        fixture.reopen();
        auto names = [&fixture](const QString& entity) {
            store::FetchRequest request;
            request.entity = fixture.context().model().entity(entity);
            QStringList list;
            const QList<store::ManagedObject*> objects = fixture.context().execute(request).value_or(QList<store::ManagedObject*>());
            for (store::ManagedObject* object : objects)
                list.append(object->value(QStringLiteral("name")).toString());
            return list;
        };
        QCOMPARE(names(QStringLiteral("Topic")), QStringList{QStringLiteral("garden")});
        QVERIFY(names(QStringLiteral("Place")).isEmpty());
        QCOMPARE(names(QStringLiteral("Person")), QStringList{QStringLiteral("Ada")});
    }

    void filesOfDeletedFileObjectsGoAfterTheSave()
    {
        DiaryFixture fixture;
        File* first = fileWithData(fixture, "one");
        File* second = fileWithData(fixture, "two");
        File* kept = fileWithData(fixture, "three");
        QVERIFY(fixture.save());
        const QString firstPath = first->fullPath();
        const QString secondPath = second->fullPath();
        QVERIFY(QFile::exists(firstPath) && QFile::exists(secondPath));

        FileDeletionTracker tracker(fixture.diary());
        // One file was already removed by hand: the other still goes.
        QVERIFY(QFile::remove(firstPath));
        fixture.context().deleteObject(first);
        fixture.context().deleteObject(second);
        QVERIFY(QFile::exists(secondPath));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("unable to delete file at path '.*%1'").arg(QFileInfo(firstPath).fileName())));
        QVERIFY(fixture.save());
        QVERIFY(!QFile::exists(secondPath));
        QVERIFY(QFile::exists(kept->fullPath()));

        // Nothing goes once the tracker is disposed.
        tracker.dispose();
        const QString keptPath = kept->fullPath();
        fixture.context().deleteObject(kept);
        QVERIFY(fixture.save());
        QVERIFY(QFile::exists(keptPath));
    }

    // Bytes written for a file that was made and dropped again before any save.
    void filesDeletedBeforeTheirFirstSaveGoAfterTheSave()
    {
        DiaryFixture fixture;
        FileDeletionTracker tracker(fixture.diary());
        File* dropped = fileWithData(fixture, "imported and deleted again");
        const QString droppedPath = dropped->fullPath();
        File* kept = fileWithData(fixture, "kept");
        fixture.context().deleteObject(dropped);
        fixture.context().processPendingChanges();
        QVERIFY(QFile::exists(droppedPath));
        QVERIFY(fixture.save());
        QVERIFY(!QFile::exists(droppedPath));
        QVERIFY(QFile::exists(kept->fullPath()));
    }

    void filesDeletedBeforeTheirFirstSaveGoWithARollback()
    {
        DiaryFixture fixture;
        File* dropped = fileWithData(fixture, "imported and deleted again");
        const QString droppedPath = dropped->fullPath();
        fixture.context().deleteObject(dropped);
        ElementFileRemoval::rollBack(fixture.context());
        QVERIFY(!QFile::exists(droppedPath));
    }

    void theSweepRemovesOnlyNumberedFilesNoObjectClaims_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("removed");
        QTest::newRow("unclaimed number with extension") << QStringLiteral("12.jpeg") << true;
        QTest::newRow("unclaimed number") << QStringLiteral("13") << true;
        QTest::newRow("leading zero") << QStringLiteral("012.jpeg") << false;
        QTest::newRow("zero") << QStringLiteral("0.jpeg") << false;
        QTest::newRow("letter") << QStringLiteral("a12.jpeg") << false;
        QTest::newRow("number then letters") << QStringLiteral("12abc.jpeg") << false;
        QTest::newRow("hidden") << QStringLiteral(".12.jpeg") << false;
        QTest::newRow("two extensions") << QStringLiteral("12.jpeg.tmp") << false;
    }

    void theSweepRemovesOnlyNumberedFilesNoObjectClaims()
    {
        QFETCH(QString, name);
        QFETCH(bool, removed);
        DiaryFixture fixture;
        File* claimed = fileWithData(fixture, "mine");
        QVERIFY(fixture.save());
        const QString claimedPath = claimed->fullPath();
        const QString stray = QDir(filesFolder(fixture)).filePath(name);
        QFile file(stray);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();

        FileDeletionTracker tracker(fixture.diary());
        QCOMPARE(tracker.deleteLeakedFiles(), removed ? 1 : 0);
        QCOMPARE(QFile::exists(stray), !removed);
        QVERIFY(QFile::exists(claimedPath));
    }

    void theSweepNeedsTheDataFolder()
    {
        DiaryFixture fixture;
        FileDeletionTracker tracker(fixture.diary());
        // No folder yet: nothing to do, nothing said.
        QDir(filesFolder(fixture)).removeRecursively();
        QCOMPARE(tracker.deleteLeakedFiles(), 0);
        fixture.diary()->setDataPath(QString());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("missing diary data path")));
        QCOMPARE(tracker.deleteLeakedFiles(), 0);
    }

    void aMovedOrRemovedStoreDirectoryEndsTheProcess()
    {
        QTemporaryDir support;
        const QString store = support.filePath(QStringLiteral("Database.noindex"));
        QVERIFY(QDir().mkpath(store));
        int terminations = 0;
        DatabaseTrashDetector detector(store, [&terminations] { ++terminations; });
        QVERIFY(detector.hasReference());
        QCOMPARE(detector.databasePath(), store + QLatin1Char('/'));
        QVERIFY(detector.directoryWatch() && detector.directoryWatch()->isStarted());
        detector.directoryWatch()->setLatency(std::chrono::milliseconds(50));

        // Another file of the support folder changing is no reason: the detector hears of it
        // (in the same call-back as the watch's signal) and stays.
        QSignalSpy heard(detector.directoryWatch(), &sys::DirectoryWatch::pathChanged);
        QFile other(support.filePath(QStringLiteral("usage.log")));
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.close();
        QVERIFY(QFile::rename(other.fileName(), support.filePath(QStringLiteral("usage.old"))));
        QTRY_VERIFY(!heard.isEmpty());
        QCOMPARE(terminations, 0);
        QVERIFY(detector.checkAndTerminateIfRequired());

        QVERIFY(QDir().mkpath(support.filePath(QStringLiteral("Trash/files"))));
        QVERIFY(QDir().rename(store, support.filePath(QStringLiteral("Trash/files/Database.noindex"))));
        QTRY_COMPARE(terminations, 1);
    }

    void aRemovedStoreDirectoryEndsTheProcessToo()
    {
        QTemporaryDir support;
        const QString store = support.filePath(QStringLiteral("Database.noindex"));
        QVERIFY(QDir().mkpath(store));
        int terminations = 0;
        DatabaseTrashDetector detector(store, [&terminations] { ++terminations; });
        QVERIFY(QDir(store).removeRecursively());
        QVERIFY(!detector.checkAndTerminateIfRequired());
        QCOMPARE(terminations, 1);
    }

    void aDirectoryThatCannotBeReferencedIsNotWatched()
    {
        int terminations = 0;
        DatabaseTrashDetector detector(QStringLiteral("/nonexistent/Database.noindex"), [&terminations] { ++terminations; });
        QVERIFY(!detector.hasReference());
        QVERIFY(!detector.directoryWatch());
        QVERIFY(!detector.checkAndTerminateIfRequired());
        QCOMPARE(terminations, 0);
    }
};

LORVENDALE_TEST_MAIN(StoreHousekeepingTest)
#include "tst_storehousekeeping.moc"
