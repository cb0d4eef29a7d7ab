#include "StoreFixture.h"

#include "support/TestEnvironment.h"

#include "platform/objectstore/SqliteStore.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QThread>
#include <QtTest>

#include <sqlite3.h>

#include <atomic>
#include <tuple>

using namespace storetest;
using store::ManagedObject;

namespace {

// A shelf with three saved books (pages 10, 30, 50), an author of the first two and a tag on
// the second and third.
struct Library {
    ManagedObject* shelf = nullptr;
    ManagedObject* author = nullptr;
    ManagedObject* tag = nullptr;
    QList<ManagedObject*> books;

    explicit Library(store::Context& context)
    {
        shelf = insert(context, QStringLiteral("Shelf"), {{QStringLiteral("name"), QStringLiteral("Novels")}});
        author = insert(context, QStringLiteral("Author"), {{QStringLiteral("name"), QStringLiteral("Ann")}});
        tag = insert(context, QStringLiteral("Tag"), {{QStringLiteral("label"), QStringLiteral("classic")}});
        for (int i = 0; i < 3; ++i) {
            ManagedObject* book = insert(context, QStringLiteral("Book"),
                                         {{QStringLiteral("title"), QStringLiteral("Book %1").arg(i)}, {QStringLiteral("pages"), 10 + 20 * i}});
            book->setToOne(QStringLiteral("shelf"), shelf);
            books.append(book);
        }
        books[0]->setToOne(QStringLiteral("author"), author);
        books[1]->setToOne(QStringLiteral("author"), author);
        tag->addToMany(QStringLiteral("books"), QList<ManagedObject*>{books[1], books[2]});
        if (!context.save())
            qFatal("fixture does not save");
    }
};

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

// Holds a write lock on the store file from a connection of its own.
class ForeignLock {
public:
    explicit ForeignLock(const QString& path, const char* mode = "BEGIN EXCLUSIVE")
    {
        sqlite3_open(path.toUtf8().constData(), &m_db);
        m_locked = sqlite3_exec(m_db, mode, nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~ForeignLock()
    {
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(m_db);
    }
    bool locked() const { return m_locked; }

private:
    sqlite3* m_db = nullptr;
    bool m_locked = false;
};

qint64 rowCount(const QString& path, const char* table)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table)).toUtf8().constData(), -1, &statement, nullptr);
    const qint64 count = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int64(statement, 0) : -1;
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return count;
}

} // namespace

class StoreContextTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void valuesSurviveASaveWithNilAndEmptyApart()
    {
        OpenStore store;
        const QDateTime published(QDate(2009, 5, 3), QTime(15, 30, 12, 345), Qt::UTC);
        ManagedObject* full = insert(store.context(), QStringLiteral("Book"),
                                     {{QStringLiteral("title"), QStringLiteral("Über \"alles\"")}, {QStringLiteral("pages"), 321},
                                      {QStringLiteral("price"), 12.5}, {QStringLiteral("published"), published},
                                      {QStringLiteral("read"), true}, {QStringLiteral("cover"), QByteArray("\x00\x01", 2)}});
        ManagedObject* empty = insert(store.context(), QStringLiteral("Book"),
                                      {{QStringLiteral("title"), QStringLiteral("")}, {QStringLiteral("cover"), QByteArray("", 0)}});
        ManagedObject* none = insert(store.context(), QStringLiteral("Book"));
        QVERIFY(store.context().save());
        const store::ObjectID fullID = full->objectID();
        const store::ObjectID emptyID = empty->objectID();
        const store::ObjectID noneID = none->objectID();

        const auto other = store.newContext();
        ManagedObject* readFull = other->existingObjectWithID(fullID);
        QVERIFY(readFull);
        QCOMPARE(readFull->value(QStringLiteral("title")).toString(), QStringLiteral("Über \"alles\""));
        QCOMPARE(readFull->value(QStringLiteral("pages")).toLongLong(), 321);
        QCOMPARE(readFull->value(QStringLiteral("price")).toDouble(), 12.5);
        QCOMPARE(readFull->value(QStringLiteral("published")).toDateTime(), published);
        QCOMPARE(readFull->value(QStringLiteral("read")).toBool(), true);
        QCOMPARE(readFull->value(QStringLiteral("cover")).toByteArray(), QByteArray("\x00\x01", 2));

        ManagedObject* readEmpty = other->existingObjectWithID(emptyID);
        QVERIFY(readEmpty->value(QStringLiteral("title")).isValid());
        QVERIFY(readEmpty->value(QStringLiteral("title")).toString().isEmpty());
        QVERIFY(readEmpty->value(QStringLiteral("cover")).isValid());
        QVERIFY(!readEmpty->value(QStringLiteral("cover")).toByteArray().isNull());

        ManagedObject* readNone = other->existingObjectWithID(noneID);
        QVERIFY(!readNone->value(QStringLiteral("title")).isValid());
        QVERIFY(!readNone->value(QStringLiteral("cover")).isValid());
        QVERIFY(!readNone->value(QStringLiteral("pages")).isValid());
        QCOMPARE(readNone->value(QStringLiteral("read")).toBool(), false); // the default
    }

    void identifiersAreTemporaryUntilSavedAndTheirAddressesResolve()
    {
        OpenStore store;
        ManagedObject* shelf = insert(store.context(), QStringLiteral("Shelf"), {{QStringLiteral("name"), QStringLiteral("A")}});
        QVERIFY(shelf->objectID().isTemporary());
        QVERIFY(!store.coordinator().objectIDForURIRepresentation(shelf->objectID().uriRepresentation()).isValid());
        QVERIFY(store.context().save());
        QVERIFY(!shelf->objectID().isTemporary());
        const QUrl uri = shelf->objectID().uriRepresentation();
        QCOMPARE(store.coordinator().objectIDForURIRepresentation(uri), shelf->objectID());
        QCOMPARE(store.context().objectWithID(store.coordinator().objectIDForURIRepresentation(uri)), shelf);

        QUrl foreign = uri;
        foreign.setHost(QStringLiteral("00000000-0000-0000-0000-000000000000"));
        QVERIFY(!store.coordinator().objectIDForURIRepresentation(foreign).isValid());
        QVERIFY(!store.coordinator().objectIDForURIRepresentation(QUrl(QStringLiteral("x-store://abc/Nothing/p1"))).isValid());

        ManagedObject* early = insert(store.context(), QStringLiteral("Shelf"), {{QStringLiteral("name"), QStringLiteral("B")}});
        QVERIFY(store.context().obtainPermanentIDs({early}));
        const store::ObjectID permanent = early->objectID();
        QVERIFY(!permanent.isTemporary());
        QVERIFY(early->isInserted());
        QVERIFY(store.context().save());
        QCOMPARE(early->objectID(), permanent);
        QCOMPARE(store.newContext()->existingObjectWithID(permanent)->value(QStringLiteral("name")).toString(), QStringLiteral("B"));
    }

    void fetchesSeeUnsavedChanges()
    {
        OpenStore store;
        Library library(store.context());
        ManagedObject* unsaved = insert(store.context(), QStringLiteral("Book"), {{QStringLiteral("title"), QStringLiteral("New")}, {QStringLiteral("pages"), 20}});
        unsaved->setToOne(QStringLiteral("shelf"), library.shelf);

        QCOMPARE(fetch(store.context(), QStringLiteral("Book"), QStringLiteral("title == %@"), {QStringLiteral("New")}), QList<ManagedObject*>{unsaved});
        QCOMPARE(fetch(store.context(), QStringLiteral("Book"), QStringLiteral("shelf == %@ AND pages < 25"),
                       {store::Predicate::objectArgument(library.shelf)}).size(), 2);
        // Sort and limit over saved and unsaved objects alike.
        const auto firstTwo = fetch(store.context(), QStringLiteral("Book"), {}, {}, {{QStringLiteral("pages"), true}}, 2);
        QCOMPARE(valuesOf(firstTwo, QStringLiteral("title")), (QStringList{QStringLiteral("Book 0"), QStringLiteral("New")}));

        // A changed value moves a saved object into and out of a result.
        library.books[2]->setValue(QStringLiteral("pages"), 5);
        QCOMPARE(valuesOf(fetch(store.context(), QStringLiteral("Book"), QStringLiteral("pages < 8")), QStringLiteral("title")), QStringList{QStringLiteral("Book 2")});
        QVERIFY(fetch(store.context(), QStringLiteral("Book"), QStringLiteral("pages == 50")).isEmpty());

        store::FetchRequest request;
        request.entity = &store.entity(QStringLiteral("Book"));
        request.predicate = store::Predicate::parse(QStringLiteral("pages < 25"));
        QCOMPARE(store.context().count(request).value_or(-1), 3);
    }

    void deletedObjectsNeverComeBack()
    {
        OpenStore store;
        Library library(store.context());
        ManagedObject* doomed = library.books[0];
        store.context().deleteObject(doomed);
        // Before and after the pending changes are processed.
        QVERIFY(!fetch(store.context(), QStringLiteral("Book")).contains(doomed));
        store.context().processPendingChanges();
        QVERIFY(!fetch(store.context(), QStringLiteral("Book"), QStringLiteral("title == 'Book 0'")).contains(doomed));
        QVERIFY(!library.shelf->toMany(QStringLiteral("books")).contains(doomed));
        store::FetchRequest request;
        request.entity = &store.entity(QStringLiteral("Book"));
        QCOMPARE(store.context().count(request).value_or(-1), 2);
        QVERIFY(store.context().save());
        QVERIFY(!fetch(store.context(), QStringLiteral("Book")).contains(doomed));
        // Still readable after the save, for whoever must clean up after it.
        QVERIFY(doomed->isDeleted());
        QCOMPARE(doomed->value(QStringLiteral("title")).toString(), QStringLiteral("Book 0"));
    }

    void subEntitiesAreFetchedWithTheirParentOnlyWhenAsked()
    {
        OpenStore store;
        ManagedObject* note = insert(store.context(), QStringLiteral("Note"), {{QStringLiteral("text"), QStringLiteral("n")}, {QStringLiteral("mood"), 1}});
        ManagedObject* quote = insert(store.context(), QStringLiteral("Quote"), {{QStringLiteral("text"), QStringLiteral("q")}, {QStringLiteral("page"), 7}});
        QVERIFY(store.context().save());
        const auto all = store.newContext();
        QCOMPARE(sorted(valuesOf(fetch(*all, QStringLiteral("Entry")), QStringLiteral("text"))), (QStringList{QStringLiteral("n"), QStringLiteral("q")}));
        store::FetchRequest exact;
        exact.entity = &store.entity(QStringLiteral("Entry"));
        exact.includesSubentities = false;
        QVERIFY(all->execute(exact)->isEmpty());
        QCOMPARE(fetch(*all, QStringLiteral("Note")).size(), 1);
        QCOMPARE(fetch(*all, QStringLiteral("Note")).first()->entity().name(), QStringLiteral("Note"));
        Q_UNUSED(note);
        Q_UNUSED(quote);
    }

    void cascadeAndNullifyFollowTheModel()
    {
        OpenStore store;
        Library library(store.context());
        ManagedObject* jacket = insert(store.context(), QStringLiteral("Jacket"), {{QStringLiteral("colour"), QStringLiteral("red")}});
        library.books[1]->setToOne(QStringLiteral("jacket"), jacket);
        ManagedObject* note = insert(store.context(), QStringLiteral("Note"), {{QStringLiteral("text"), QStringLiteral("n")}});
        note->setToOne(QStringLiteral("book"), library.books[2]);
        QVERIFY(store.context().save());

        // The author denies deletion while it has books: drop them from it first.
        library.author->removeToMany(QStringLiteral("books"), library.author->toMany(QStringLiteral("books")));
        store.context().deleteObject(library.shelf);
        QVERIFY(store.context().save());

        const auto reader = store.newContext();
        QVERIFY(fetch(*reader, QStringLiteral("Shelf")).isEmpty());
        QVERIFY(fetch(*reader, QStringLiteral("Book")).isEmpty());
        QVERIFY(fetch(*reader, QStringLiteral("Jacket")).isEmpty());
        QVERIFY(fetch(*reader, QStringLiteral("Entry")).isEmpty());
        QCOMPARE(fetch(*reader, QStringLiteral("Tag")).size(), 1);
        QVERIFY(fetch(*reader, QStringLiteral("Tag")).first()->toMany(QStringLiteral("books")).isEmpty());
        QCOMPARE(rowCount(store.path(), "Z_BOOK_TAGS"), 0);
        QCOMPARE(fetch(*reader, QStringLiteral("Author")).size(), 1);
    }

    void deletingABookNullifiesItsOwnersAndCascadesToItsJacket()
    {
        OpenStore store;
        Library library(store.context());
        ManagedObject* jacket = insert(store.context(), QStringLiteral("Jacket"));
        library.books[1]->setToOne(QStringLiteral("jacket"), jacket);
        QVERIFY(store.context().save());
        const auto reader = store.newContext();
        ManagedObject* shelf = reader->existingObjectWithID(library.shelf->objectID());
        QCOMPARE(shelf->toMany(QStringLiteral("books")).size(), 3); // loaded before the deletion

        store.context().deleteObject(library.books[1]);
        store.context().processPendingChanges();
        QVERIFY(jacket->isDeleted());
        QCOMPARE(library.shelf->toMany(QStringLiteral("books")).size(), 2);
        QVERIFY(!library.tag->toMany(QStringLiteral("books")).contains(library.books[1]));
        QCOMPARE(library.author->toMany(QStringLiteral("books")), QList<ManagedObject*>{library.books[0]});
        QVERIFY(store.context().save());
        QCOMPARE(rowCount(store.path(), "ZJACKET"), 0);
        QCOMPARE(rowCount(store.path(), "Z_BOOK_TAGS"), 1);
    }

    void denyRuleRefusesTheSaveAndKeepsTheChanges()
    {
        OpenStore store;
        Library library(store.context());
        store.context().deleteObject(library.author);
        foundation::Error error;
        QVERIFY(!store.context().save(&error));
        QCOMPARE(error.code(), qint64(store::StoreError::ValidationRelationshipDeniedDelete));
        QVERIFY(store.context().hasChanges());
        QVERIFY(library.author->isDeleted());
        QCOMPARE(rowCount(store.path(), "ZAUTHOR"), 1);
    }

    void failedValidationNamesEveryProblem()
    {
        OpenStore store;
        insert(store.context(), QStringLiteral("Shelf"));
        foundation::Error single;
        QVERIFY(!store.context().save(&single));
        QCOMPARE(single.code(), qint64(store::StoreError::ValidationMissingMandatoryProperty));
        QCOMPARE(single.userInfo().value(foundation::ErrorKey::ValidationKey).toString(), QStringLiteral("name"));
        insert(store.context(), QStringLiteral("Shelf"));
        insert(store.context(), QStringLiteral("Shelf"));
        foundation::Error multiple;
        QVERIFY(!store.context().save(&multiple));
        QCOMPARE(multiple.code(), qint64(store::StoreError::ValidationMultipleErrors));
        QCOMPARE(multiple.errorsForKey(foundation::ErrorKey::DetailedErrors).size(), 3);
        QCOMPARE(store.context().insertedObjects().size(), 3);
    }

    void aSaveThatCannotWriteKeepsEveryChangeAndTheFile()
    {
        OpenStore store;
        Library library(store.context());
        store.coordinator().setBusyTimeout(50);
        ManagedObject* added = insert(store.context(), QStringLiteral("Book"), {{QStringLiteral("title"), QStringLiteral("Late")}});
        added->setToOne(QStringLiteral("shelf"), library.shelf);
        library.books[0]->setValue(QStringLiteral("title"), QStringLiteral("Renamed"));
        store.context().deleteObject(library.books[2]);
        {
            ForeignLock lock(store.path());
            QVERIFY(lock.locked());
            foundation::Error error;
            QVERIFY(!store.context().save(&error));
            QCOMPARE(error.domain(), QStringLiteral("SQLITE"));
        }
        QVERIFY(added->objectID().isTemporary());
        QVERIFY(added->isInserted());
        QVERIFY(library.books[2]->isDeleted());
        QCOMPARE(library.books[0]->value(QStringLiteral("title")).toString(), QStringLiteral("Renamed"));
        QCOMPARE(rowCount(store.path(), "ZBOOK"), 3);
        QCOMPARE(store.newContext()->existingObjectWithID(library.books[0]->objectID())->value(QStringLiteral("title")).toString(),
                 QStringLiteral("Book 0"));

        QVERIFY(store.context().save());
        const auto reader = store.newContext();
        QCOMPARE(sorted(valuesOf(fetch(*reader, QStringLiteral("Book")), QStringLiteral("title"))),
                 (QStringList{QStringLiteral("Book 1"), QStringLiteral("Late"), QStringLiteral("Renamed")}));
    }

    void rollbackRestoresValuesSetsAndDeletions()
    {
        OpenStore store;
        Library library(store.context());
        QCOMPARE(library.shelf->toMany(QStringLiteral("books")).size(), 3);
        ManagedObject* added = insert(store.context(), QStringLiteral("Book"), {{QStringLiteral("title"), QStringLiteral("Temp")}});
        added->setToOne(QStringLiteral("shelf"), library.shelf);
        library.books[0]->setValue(QStringLiteral("title"), QStringLiteral("Changed"));
        library.books[1]->setToOne(QStringLiteral("shelf"), nullptr);
        store.context().deleteObject(library.books[2]);
        store.context().processPendingChanges();
        QCOMPARE(library.shelf->toMany(QStringLiteral("books")).size(), 2);

        QSignalSpy changes(&store.context(), &store::Context::objectsDidChange);
        store.context().rollback();
        QVERIFY(!store.context().hasChanges());
        QVERIFY(!added->isValid());
        QCOMPARE(library.books[0]->value(QStringLiteral("title")).toString(), QStringLiteral("Book 0"));
        QCOMPARE(library.books[1]->toOne(QStringLiteral("shelf")), library.shelf);
        QVERIFY(!library.books[2]->isDeleted());
        QCOMPARE(sorted(valuesOf(library.shelf->toMany(QStringLiteral("books")), QStringLiteral("title"))),
                 (QStringList{QStringLiteral("Book 0"), QStringLiteral("Book 1"), QStringLiteral("Book 2")}));
        QVERIFY(fetch(store.context(), QStringLiteral("Book"), QStringLiteral("title == 'Temp'")).isEmpty());
        QCOMPARE(changes.size(), 1);
        const auto set = changes.first().first().value<store::ChangeSet>();
        QCOMPARE(set.invalidated, QList<ManagedObject*>{added});
        QVERIFY(set.refreshed.contains(library.books[2]));
    }

    void changesAreAnnouncedWithTheOwnerAmongTheUpdated()
    {
        OpenStore store;
        Library library(store.context());
        QSignalSpy changes(&store.context(), &store::Context::objectsDidChange);
        ManagedObject* book = insert(store.context(), QStringLiteral("Book"));
        book->setToOne(QStringLiteral("shelf"), library.shelf);
        store.context().processPendingChanges();
        QCOMPARE(changes.size(), 1);
        const auto set = changes.first().first().value<store::ChangeSet>();
        QCOMPARE(set.inserted, QList<ManagedObject*>{book});
        QCOMPARE(set.updated, QList<ManagedObject*>{library.shelf});

        // Without an explicit call, the next turn of the event loop announces.
        library.books[0]->setValue(QStringLiteral("pages"), 99);
        QTRY_COMPARE(changes.size(), 2);
    }

    void savesAnnounceWhatTheyWroteAndAllowASaveInTheHandler()
    {
        OpenStore store;
        Library library(store.context());
        store.context().deleteObject(library.books[0]);
        int saves = 0;
        QString titleSeen;
        QObject guard;
        connect(&store.context(), &store::Context::didSave, &guard, [&](const store::ChangeSet& saved) {
            ++saves;
            if (saves == 1) {
                titleSeen = saved.deleted.value(0) ? saved.deleted.first()->value(QStringLiteral("title")).toString() : QString();
                library.books[1]->setValue(QStringLiteral("pages"), 1);
                QVERIFY(store.context().save());
            }
        });
        QVERIFY(store.context().save());
        QCOMPARE(saves, 2);
        QCOMPARE(titleSeen, QStringLiteral("Book 0"));
        QVERIFY(!store.context().hasChanges());
        QVERIFY(store.context().save()); // nothing to save: no announcement
        QCOMPARE(saves, 2);
    }

    void objectsDeletedElsewhereAreGone()
    {
        OpenStore store;
        Library library(store.context());
        const store::ObjectID id = library.books[0]->objectID();
        const auto reader = store.newContext();
        ManagedObject* fault = reader->objectWithID(id);
        QVERIFY(fault->isFault());
        store.context().deleteObject(library.books[0]);
        QVERIFY(store.context().save());
        QCOMPARE(reader->existingObjectWithID(id), nullptr);
        QCOMPARE(store.newContext()->existingObjectWithID(library.books[1]->objectID())->value(QStringLiteral("title")).toString(), QStringLiteral("Book 1"));
    }

    void manyToManyRowsFollowBothSides()
    {
        OpenStore store;
        Library library(store.context());
        ManagedObject* modern = insert(store.context(), QStringLiteral("Tag"), {{QStringLiteral("label"), QStringLiteral("modern")}});
        library.books[0]->addToMany(QStringLiteral("tags"), modern);
        library.books[1]->addToMany(QStringLiteral("tags"), modern);
        library.tag->removeToMany(QStringLiteral("books"), library.books[1]);
        QCOMPARE(modern->toMany(QStringLiteral("books")).size(), 2);
        QVERIFY(store.context().save());

        const auto reader = store.newContext();
        ManagedObject* readModern = reader->existingObjectWithID(modern->objectID());
        QCOMPARE(sorted(valuesOf(readModern->toMany(QStringLiteral("books")), QStringLiteral("title"))), (QStringList{QStringLiteral("Book 0"), QStringLiteral("Book 1")}));
        ManagedObject* readClassic = reader->existingObjectWithID(library.tag->objectID());
        QCOMPARE(valuesOf(readClassic->toMany(QStringLiteral("books")), QStringLiteral("title")), QStringList{QStringLiteral("Book 2")});
        // An unloaded set picks up unsaved changes when it loads.
        ManagedObject* book2 = reader->existingObjectWithID(library.books[2]->objectID());
        readModern->addToMany(QStringLiteral("books"), book2);
        QCOMPARE(book2->toMany(QStringLiteral("tags")).size(), 2);
    }

    void oneToOneKeepsOnePartner()
    {
        OpenStore store;
        Library library(store.context());
        ManagedObject* jacket = insert(store.context(), QStringLiteral("Jacket"));
        library.books[0]->setToOne(QStringLiteral("jacket"), jacket);
        QCOMPARE(jacket->toOne(QStringLiteral("book")), library.books[0]);
        library.books[1]->setToOne(QStringLiteral("jacket"), jacket);
        QCOMPARE(library.books[0]->toOne(QStringLiteral("jacket")), nullptr);
        QCOMPARE(jacket->toOne(QStringLiteral("book")), library.books[1]);
        QVERIFY(store.context().save());
        const auto reader = store.newContext();
        QCOMPARE(reader->existingObjectWithID(jacket->objectID())->toOne(QStringLiteral("book"))->objectID(), library.books[1]->objectID());
        QCOMPARE(reader->existingObjectWithID(library.books[0]->objectID())->toOne(QStringLiteral("jacket")), nullptr);
    }

    void observersHearChangesUntilTheyLetGo()
    {
        OpenStore store;
        Library library(store.context());
        QStringList heard;
        store::Observation observation = library.shelf->observe(QStringLiteral("books"), [&](const store::Change& change) {
            heard.append(QStringLiteral("%1 %2 %3").arg(change.isPrior ? QStringLiteral("will") : QStringLiteral("did")).arg(int(change.kind)).arg(change.objects.size()));
        }, store::ObserveOption::Prior);
        ManagedObject* book = insert(store.context(), QStringLiteral("Book"));
        book->setToOne(QStringLiteral("shelf"), library.shelf);
        QCOMPARE(heard, (QStringList{QStringLiteral("will 1 1"), QStringLiteral("did 1 1")}));
        observation.cancel();
        book->setToOne(QStringLiteral("shelf"), nullptr);
        QCOMPARE(heard.size(), 2);
    }

    void metadataIsWrittenAtOnceAndReadableWhileClosed()
    {
        OpenStore store;
        store::SqliteStore* file = store.coordinator().stores().first();
        QVariantMap metadata = store.coordinator().metadataForStore(file);
        QVERIFY(metadata.contains(store::MetadataKey::StoreUUID));
        metadata.insert(QStringLiteral("PasswordHash"), QStringLiteral("abc"));
        QVERIFY(store.coordinator().setMetadata(metadata, file));
        QCOMPARE(store::SqliteStore::readMetadata(store.path(), nullptr)->value(QStringLiteral("PasswordHash")).toString(), QStringLiteral("abc"));

        QVERIFY(store.coordinator().removeStore(file));
        QVERIFY(store::SqliteStore::writeMetadata(store.path(), {{QStringLiteral("ModelVersionName"), QStringLiteral("2")}}, nullptr));
        const QVariantMap closed = *store::SqliteStore::readMetadata(store.path(), nullptr);
        QCOMPARE(closed.value(QStringLiteral("ModelVersionName")).toString(), QStringLiteral("2"));
        QVERIFY(!closed.contains(QStringLiteral("PasswordHash")));
        QCOMPARE(closed.value(store::MetadataKey::StoreUUID), metadata.value(store::MetadataKey::StoreUUID));

        foundation::Error error;
        QVERIFY(!store::SqliteStore::readMetadata(store.folder() + QStringLiteral("/missing.sqlite"), &error));
        QVERIFY(!QFile::exists(store.folder() + QStringLiteral("/missing.sqlite")));
    }

    void aStoreOfAnotherModelDoesNotOpen()
    {
        OpenStore store(notebookModel(1));
        store::Coordinator other(notebookModel(2));
        foundation::Error error;
        store.coordinator().removeStore(store.coordinator().stores().first());
        QVERIFY(!other.addSqliteStore(store.path(), &error));
        QCOMPARE(error.code(), qint64(store::StoreError::IncompatibleModel));
    }

    void aWorkerContextReadsWhileTheMainContextSaves()
    {
        OpenStore store;
        Library library(store.context());
        std::atomic<bool> stop{false};
        std::atomic<int> failures{0};
        std::atomic<int> passes{0};
        auto coordinator = store.sharedCoordinator();
        QThread* worker = QThread::create([&] {
            store::Context context(coordinator);
            while (!stop) {
                store::FetchRequest request;
                request.entity = coordinator->model().entity(QStringLiteral("Book"));
                request.predicate = store::Predicate::parse(QStringLiteral("pages >= 0"));
                const auto books = context.execute(request);
                if (!books || books->size() < 3)
                    ++failures;
                context.reset();
                ++passes;
            }
        });
        worker->start();
        for (int i = 0; i < 200; ++i) {
            ManagedObject* book = insert(store.context(), QStringLiteral("Book"), {{QStringLiteral("pages"), i}});
            book->setToOne(QStringLiteral("shelf"), library.shelf);
            QVERIFY(store.context().save());
        }
        QTRY_VERIFY(passes > 10);
        stop = true;
        worker->wait();
        delete worker;
        QCOMPARE(failures.load(), 0);
    }

    void identifiersAlongAPathNameWhatTheObjectsLeadTo_data()
    {
        QTest::addColumn<QString>("entity");
        QTest::addColumn<QString>("predicate");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("the objects themselves") << "Book" << "pages > 20" << "" << QStringList{"Book:Book 1", "Book:Book 2"};
        QTest::newRow("a shelf once for all its books") << "Book" << "" << "shelf" << QStringList{"Shelf:Novels"};
        QTest::newRow("books without author lead nowhere") << "Book" << "" << "author" << QStringList{"Author:Ann"};
        QTest::newRow("a predicate over a joined table") << "Book" << "author.name == 'Ann' AND pages > 20" << "shelf" << QStringList{"Shelf:Novels"};
        QTest::newRow("two steps") << "Entry" << "" << "book.author" << QStringList{"Author:Ann"};
        QTest::newRow("each row of its own kind") << "Entry" << "text BEGINSWITH 'on'" << ""
                                                  << QStringList{"Note:on page one", "Quote:on page two"};
        QTest::newRow("nothing found") << "Book" << "pages > 100" << "shelf" << QStringList{};
    }

    void identifiersAlongAPathNameWhatTheObjectsLeadTo()
    {
        QFETCH(QString, entity);
        QFETCH(QString, predicate);
        QFETCH(QString, path);
        QFETCH(QStringList, expected);
        OpenStore store;
        Library library(store.context());
        for (const auto& [kind, text, book] : {std::tuple{"Note", "on page one", 0}, std::tuple{"Quote", "on page two", 1},
                                               std::tuple{"Note", "off the shelf", 2}}) {
            ManagedObject* entry = insert(store.context(), QString::fromLatin1(kind), {{QStringLiteral("text"), QString::fromLatin1(text)}});
            entry->setToOne(QStringLiteral("book"), library.books[book]);
        }
        QVERIFY(store.context().save());

        const auto reader = store.newContext();
        store::FetchRequest request;
        request.entity = &store.entity(entity);
        request.predicate = store::Predicate::parse(predicate);
        const std::optional<QList<store::ObjectID>> ids = reader->fetchObjectIDs(request, path);
        QVERIFY(ids);
        // Read in the store alone: the reader holds no object.
        QVERIFY(reader->registeredObjects().isEmpty());
        QStringList found;
        for (const store::ObjectID& id : *ids) {
            ManagedObject* object = reader->existingObjectWithID(id);
            QVERIFY(object);
            const QString key = object->entity().attribute(QStringLiteral("name")) ? QStringLiteral("name")
                                : object->entity().attribute(QStringLiteral("title"))  ? QStringLiteral("title")
                                                                                        : QStringLiteral("text");
            found.append(object->entity().name() + QLatin1Char(':') + object->value(key).toString());
        }
        QCOMPARE(sorted(found), expected);
    }

    void identifiersAlongAPathSeeUnsavedChanges()
    {
        OpenStore store;
        Library library(store.context());
        ManagedObject* poems = insert(store.context(), QStringLiteral("Shelf"), {{QStringLiteral("name"), QStringLiteral("Poems")}});
        library.books[2]->setToOne(QStringLiteral("shelf"), poems);
        ManagedObject* bo = insert(store.context(), QStringLiteral("Author"), {{QStringLiteral("name"), QStringLiteral("Bo")}});
        library.books[2]->setToOne(QStringLiteral("author"), bo);
        store.context().deleteObject(library.books[0]);
        store.context().deleteObject(library.books[1]);
        const auto namesAlong = [&store](store::Context& context, const QString& path) {
            store::FetchRequest request;
            request.entity = &store.entity(QStringLiteral("Book"));
            QStringList names;
            for (const store::ObjectID& id : context.fetchObjectIDs(request, path).value_or(QList<store::ObjectID>()))
                names.append(context.objectWithID(id) ? context.objectWithID(id)->value(QStringLiteral("name")).toString() : id.description());
            return sorted(names);
        };
        // The unsaved shelf and author by their temporary identifiers; the deleted books lead nowhere.
        QCOMPARE(namesAlong(store.context(), QStringLiteral("shelf")), QStringList{QStringLiteral("Poems")});
        QCOMPARE(namesAlong(store.context(), QStringLiteral("author")), QStringList{QStringLiteral("Bo")});
        // Another context knows the store only.
        const auto reader = store.newContext();
        QCOMPARE(namesAlong(*reader, QStringLiteral("shelf")), QStringList{QStringLiteral("Novels")});
        QCOMPARE(namesAlong(*reader, QStringLiteral("author")), QStringList{QStringLiteral("Ann")});

        store::FetchRequest request;
        request.entity = &store.entity(QStringLiteral("Book"));
        foundation::Error error;
        QVERIFY(!store.context().fetchObjectIDs(request, QStringLiteral("tags"), &error));
        QVERIFY(!store.context().fetchObjectIDs(request, QStringLiteral("title"), &error));
    }

    void aToManyIsKnownEmptyWithoutReadingItsMembers()
    {
        OpenStore store;
        Library library(store.context());
        ManagedObject* empty = insert(store.context(), QStringLiteral("Shelf"), {{QStringLiteral("name"), QStringLiteral("Empty")}});
        ManagedObject* single = insert(store.context(), QStringLiteral("Shelf"), {{QStringLiteral("name"), QStringLiteral("Single")}});
        ManagedObject* lone = insert(store.context(), QStringLiteral("Book"), {{QStringLiteral("title"), QStringLiteral("Lone")}});
        lone->setToOne(QStringLiteral("shelf"), single);
        QVERIFY(store.context().save());

        // Saved members count without being read.
        const auto reader = store.newContext();
        for (const auto& [owner, key, isEmpty] : {std::tuple{library.shelf, "books", false}, std::tuple{empty, "books", true},
                                                  std::tuple{library.author, "books", false}, std::tuple{library.tag, "books", false}}) {
            ManagedObject* read = reader->existingObjectWithID(owner->objectID());
            const qsizetype held = reader->registeredObjects().size();
            QCOMPARE(read->isToManyEmpty(QString::fromLatin1(key)), isEmpty);
            if (owner != library.tag) // members of many-to-manys are read
                QCOMPARE(reader->registeredObjects().size(), held);
            QCOMPARE(read->toMany(QString::fromLatin1(key)).isEmpty(), isEmpty);
        }

        // Unsaved changes count as they are now, whichever side made them; each owner is asked
        // before its members are read, and then read to check the answer.
        const store::ObjectID novelsID = library.shelf->objectID();
        const store::ObjectID singleID = single->objectID();
        const store::ObjectID emptyID = empty->objectID();
        store.context().reset();
        ManagedObject* novels = store.context().existingObjectWithID(novelsID);
        ManagedObject* singleShelf = store.context().existingObjectWithID(singleID);
        ManagedObject* emptyShelf = store.context().existingObjectWithID(emptyID);
        const auto books = fetch(store.context(), QStringLiteral("Book"), QStringLiteral("title BEGINSWITH 'Book'"));
        QCOMPARE(books.size(), 3);
        for (ManagedObject* book : books)
            book->setToOne(QStringLiteral("shelf"), nullptr);
        store.context().deleteObject(fetch(store.context(), QStringLiteral("Book"), QStringLiteral("title == 'Lone'")).first());
        ManagedObject* added = insert(store.context(), QStringLiteral("Book"), {{QStringLiteral("title"), QStringLiteral("Added")}});
        added->setToOne(QStringLiteral("shelf"), emptyShelf);
        for (const auto& [owner, isEmpty] : {std::pair{novels, true}, std::pair{singleShelf, true}, std::pair{emptyShelf, false}}) {
            QCOMPARE(owner->isToManyEmpty(QStringLiteral("books")), isEmpty);
            QCOMPARE(owner->toMany(QStringLiteral("books")).isEmpty(), isEmpty);
        }
    }

    void unknownKeysMakeTheFetchFail()
    {
        OpenStore store;
        store::FetchRequest request;
        request.entity = &store.entity(QStringLiteral("Book"));
        request.predicate = store::Predicate::parse(QStringLiteral("colour == 'red'"));
        foundation::Error error;
        QVERIFY(!store.context().execute(request, &error));
        QCOMPARE(error.code(), qint64(store::StoreError::InvalidFetch));
        QVERIFY(error.localizedDescription().contains(QStringLiteral("colour")));
    }
};

LORVENDALE_TEST_CORE_MAIN(StoreContextTest)
#include "tst_storecontext.moc"
