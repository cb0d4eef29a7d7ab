#include "StoreFixture.h"

#include "support/TestEnvironment.h"

#include "platform/foundation/Exception.h"
#include "platform/objectstore/MigrationManager.h"
#include "platform/objectstore/SqliteStore.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QtTest>

using namespace storetest;
using store::ManagedObject;
using store::MigrationManager;
using store::ObjectID;

namespace {

QByteArray fileHash(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1);
}

// A version-1 notebook: one shelf with the books "keep A", "draft B" and "keep C", a tag on
// all three, a jacket and a note on the draft.
struct OldNotebook {
    OpenStore store{notebookModel(1)};
    ManagedObject* shelf = nullptr;
    QList<ManagedObject*> books;
    ManagedObject* tag = nullptr;
    ManagedObject* note = nullptr;

    OldNotebook()
    {
        store::Context& context = store.context();
        shelf = insert(context, QStringLiteral("Shelf"), {{QStringLiteral("name"), QStringLiteral("Shelf")}});
        tag = insert(context, QStringLiteral("Tag"), {{QStringLiteral("label"), QStringLiteral("all")}});
        for (const QString& name : {QStringLiteral("keep A"), QStringLiteral("draft B"), QStringLiteral("keep C")}) {
            ManagedObject* book = insert(context, QStringLiteral("Book"), {{QStringLiteral("name"), name}, {QStringLiteral("pages"), 7}});
            book->setToOne(QStringLiteral("shelf"), shelf);
            tag->addToMany(QStringLiteral("books"), book);
            books.append(book);
        }
        note = insert(context, QStringLiteral("Note"), {{QStringLiteral("text"), QStringLiteral("on the draft")}});
        note->setToOne(QStringLiteral("book"), books[1]);
        ManagedObject* jacket = insert(context, QStringLiteral("Jacket"), {{QStringLiteral("colour"), QStringLiteral("blue")}});
        jacket->setToOne(QStringLiteral("book"), books[2]);
        ManagedObject* removed = insert(context, QStringLiteral("Book"), {{QStringLiteral("name"), QStringLiteral("gone")}});
        if (!context.save())
            qFatal("old notebook does not save");
        context.deleteObject(removed);
        if (!context.save())
            qFatal("old notebook does not save");
        store::SqliteStore* file = store.coordinator().stores().first();
        QVariantMap metadata = store.coordinator().metadataForStore(file);
        metadata.insert(QStringLiteral("PasswordHash"), QStringLiteral("secret-verifier"));
        store.coordinator().setMetadata(metadata, file);
        store.coordinator().removeStore(file);
    }
};

std::unique_ptr<MigrationManager> managerFor(const QByteArray& mappingJson, QString* reason = nullptr)
{
    const auto mapping = store::MappingModel::fromJson(mappingJson);
    if (!mapping)
        return nullptr;
    return MigrationManager::create(notebookModel(1), notebookModel(2), *mapping, reason);
}

std::unique_ptr<MigrationManager> standardManager()
{
    const auto mapping = store::MappingModel::find(mappingFolder(), QStringLiteral("1"), QStringLiteral("2"));
    return mapping ? MigrationManager::create(notebookModel(1), notebookModel(2), *mapping) : nullptr;
}

QString failureOf(MigrationManager& manager, const QString& source, const QString& destination)
{
    foundation::Error error;
    if (manager.migrateStore(source, destination, &error))
        return {};
    return error.errorForKey(foundation::ErrorKey::UnderlyingError).localizedDescription();
}

} // namespace

class MigrationTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void migratesDataAcrossTheChangesAndKeepsAddresses()
    {
        OldNotebook old;
        const QByteArray before = fileHash(old.store.path());
        const QString destination = old.store.folder() + QStringLiteral("/migrated.sqlite");
        const auto manager = standardManager();
        QVERIFY(manager);
        foundation::Error error;
        QVERIFY2(manager->migrateStore(old.store.path(), destination, &error), qPrintable(error.description()));
        QCOMPARE(fileHash(old.store.path()), before);

        const QVariantMap metadata = *store::SqliteStore::readMetadata(destination, nullptr);
        QCOMPARE(metadata.value(QStringLiteral("PasswordHash")).toString(), QStringLiteral("secret-verifier"));
        QCOMPARE(metadata.value(store::MetadataKey::StoreModelHash).toString(), notebookModel(2)->versionHash());

        auto coordinator = std::make_shared<store::Coordinator>(notebookModel(2));
        QVERIFY(coordinator->addSqliteStore(destination));
        store::Context context(coordinator);
        const auto books = fetch(context, QStringLiteral("Book"), {}, {}, {{QStringLiteral("title"), true}});
        QCOMPARE(valuesOf(books, QStringLiteral("title")), (QStringList{QStringLiteral("keep A"), QStringLiteral("keep C")}));
        QCOMPARE(valuesOf(books, QStringLiteral("read")), (QStringList{QStringLiteral("true"), QStringLiteral("true")}));
        QCOMPARE(valuesOf(books, QStringLiteral("pages")), (QStringList{QStringLiteral("7"), QStringLiteral("7")}));

        // The same addresses name the same objects.
        ManagedObject* shelf = context.objectWithID(coordinator->objectIDForURIRepresentation(old.shelf->objectID().uriRepresentation()));
        QVERIFY(shelf);
        QCOMPARE(shelf->value(QStringLiteral("name")).toString(), QStringLiteral("Shelf"));
        QCOMPARE(shelf->toMany(QStringLiteral("books")).size(), 2);
        ManagedObject* tag = fetch(context, QStringLiteral("Tag")).first();
        QCOMPARE(tag->toMany(QStringLiteral("books")).size(), 2);
        ManagedObject* note = fetch(context, QStringLiteral("Note")).first();
        QCOMPARE(note->toOne(QStringLiteral("book")), nullptr);
        QCOMPARE(fetch(context, QStringLiteral("Jacket")).first()->toOne(QStringLiteral("book"))->value(QStringLiteral("title")).toString(),
                 QStringLiteral("keep C"));

        // Keys of rows deleted before the migration are not handed out again.
        ManagedObject* fresh = insert(context, QStringLiteral("Book"));
        QVERIFY(context.save());
        QCOMPARE(fresh->objectID().primaryKey(), 5);
    }

    void relationshipLookUpAnswersInSourceOrder()
    {
        OldNotebook old;
        const auto manager = standardManager();
        QVERIFY(manager->migrateStore(old.store.path(), old.store.folder() + QStringLiteral("/migrated.sqlite")));
        QVERIFY(manager->setCurrentEntityMapping(QStringLiteral("ShelfToShelf")));
        const QList<ObjectID> sources{old.books[2]->objectID(), old.books[1]->objectID(), old.books[0]->objectID()};
        const auto found = manager->destinationInstancesForSourceRelationshipNamed(QStringLiteral("books"), sources);
        QVERIFY(found);
        QCOMPARE(found->size(), 2);
        QCOMPARE(found->at(0).primaryKey(), old.books[2]->objectID().primaryKey());
        QCOMPARE(found->at(1).primaryKey(), old.books[0]->objectID().primaryKey());
        QCOMPARE(found->at(0).entity()->name(), QStringLiteral("Book"));
        QVERIFY(manager->destinationInstancesForSourceRelationshipNamed(QStringLiteral("books"), {})->isEmpty());
    }

    void relationshipLookUpRefusesWhatItCannotAnswer_data()
    {
        QTest::addColumn<QByteArray>("mapping");
        QTest::addColumn<QString>("message");
        QTest::newRow("no name") << QByteArray(R"({"sourceVersion": "1", "destinationVersion": "2", "entityMappings": [
              {"source": "Book", "destination": "Book", "relationships": {"shelf": {"function": "destinationInstancesForSourceRelationshipNamed:sourceInstances:",
               "arguments": [{"constant": ""}, {"keyPath": "$source.shelf"}]}}}]})")
                                 << "Property mapping in BookToBook missing required source relationship name argument to "
                                    "destinationInstancesForSourceRelationshipNamed:sourceInstances:";
        QTest::newRow("unknown source relationship") << QByteArray(R"({"sourceVersion": "1", "destinationVersion": "2", "entityMappings": [
              {"source": "Book", "destination": "Book", "relationships": {"shelf": {"function": "destinationInstancesForSourceRelationshipNamed:sourceInstances:",
               "arguments": [{"constant": "stand"}, {"keyPath": "$source.shelf"}]}}}]})")
                                                     << "Can't find relationship for name (stand) for entity (Book) in source model.";
        QTest::newRow("two mappings, one name") << QByteArray(R"({"sourceVersion": "1", "destinationVersion": "2", "entityMappings": [
              {"source": "Book", "destination": "Book", "relationships": {
                 "shelf": {"function": "destinationInstancesForSourceRelationshipNamed:sourceInstances:", "arguments": [{"constant": "shelf"}, {"keyPath": "$source.shelf"}]},
                 "author": {"function": "destinationInstancesForSourceRelationshipNamed:sourceInstances:", "arguments": [{"constant": "shelf"}, {"keyPath": "$source.shelf"}]}}}]})")
                                                << "More than one property mapping (author, shelf) in BookToBook calls "
                                                   "destinationInstancesForSourceRelationshipNamed:sourceInstances: with the same source relationship "
                                                   "name shelf, can't determine the correct destination relationship";
    }

    void relationshipLookUpRefusesWhatItCannotAnswer()
    {
        QFETCH(QByteArray, mapping);
        QFETCH(QString, message);
        OldNotebook old;
        const auto manager = managerFor(mapping);
        QVERIFY(manager);
        const QString destination = old.store.folder() + QStringLiteral("/migrated.sqlite");
        const QString failure = failureOf(*manager, old.store.path(), destination);
        QCOMPARE(failure, message);
        QVERIFY(!QFile::exists(destination));
    }

    void relationshipLookUpWithoutMappingAnswersNothing()
    {
        OldNotebook old;
        const auto manager = managerFor(R"({"sourceVersion": "1", "destinationVersion": "2", "entityMappings": [
              {"source": "Shelf", "destination": "Shelf", "relationships": {"books": {}}}]})");
        QVERIFY(manager->migrateStore(old.store.path(), old.store.folder() + QStringLiteral("/migrated.sqlite")));
        QVERIFY(manager->setCurrentEntityMapping(QStringLiteral("ShelfToShelf")));
        QVERIFY(!manager->destinationInstancesForSourceRelationshipNamed(QStringLiteral("books"), {old.books[0]->objectID()}));
        try {
            manager->destinationInstancesForSourceRelationshipNamed(QString(), {});
            QFAIL("no exception");
        } catch (const foundation::Exception& exception) {
            QCOMPARE(exception.name(), QStringLiteral("NSInvalidArgumentException"));
        }
    }

    void mappingsThatDoNotFitTheModelsAreRefused()
    {
        QString reason;
        QVERIFY(!managerFor(R"({"sourceVersion": "1", "destinationVersion": "2", "entityMappings": [
              {"source": "Book", "destination": "Book", "attributes": {"colour": {"constant": 1}}}]})", &reason));
        QVERIFY(reason.contains(QStringLiteral("colour")));
        QVERIFY(!managerFor(R"({"sourceVersion": "1", "destinationVersion": "2", "entityMappings": [
              {"source": "Book", "destination": "Book", "attributes": {"title": {"keyPath": "$source.title"}}}]})"));
        QVERIFY(!managerFor(R"({"sourceVersion": "1", "destinationVersion": "2", "entityMappings": [
              {"source": "Entry", "destination": "Note"}]})"));
        QVERIFY(!store::MappingModel::find(mappingFolder(), QStringLiteral("2"), QStringLiteral("3")));
    }

    void aSourceOfAnotherModelIsNotMigrated()
    {
        OpenStore newer(notebookModel(2));
        newer.coordinator().removeStore(newer.coordinator().stores().first());
        const QString destination = newer.folder() + QStringLiteral("/migrated.sqlite");
        foundation::Error error;
        QVERIFY(!standardManager()->migrateStore(newer.path(), destination, &error));
        QCOMPARE(error.code(), qint64(store::StoreError::IncompatibleModel));
        QVERIFY(!QFile::exists(destination));
    }
};

LORVENDALE_TEST_CORE_MAIN(MigrationTest)
#include "tst_migration.moc"
