// A context letting go of the objects a release scope brought in once nobody holds them: what
// holds an object, that the objects that stay are the same objects, that what goes is read
// again from the store, and that writing in small transactions keeps only one of them.
#include "StoreFixture.h"

#include "support/TestEnvironment.h"

#include <QtTest>

#include <memory>

using namespace storetest;
using store::ManagedObject;

namespace {

const QString titleKey = QStringLiteral("title");

// A shelf saved before, read by a context that has loaded none of its books.
struct FreshShelf {
    std::unique_ptr<store::Context> context;
    ManagedObject* shelf = nullptr;

    explicit FreshShelf(const OpenStore& store, const QString& name = QStringLiteral("Novels"))
        : context(store.newContext())
    {
        const QList<ManagedObject*> shelves = fetch(*context, QStringLiteral("Shelf"), QStringLiteral("name == %@"), {name});
        if (shelves.size() != 1)
            qFatal("no shelf");
        shelf = shelves.first();
    }
};

void saveShelf(store::Context& context, const QString& name = QStringLiteral("Novels"))
{
    insert(context, QStringLiteral("Shelf"), {{QStringLiteral("name"), name}});
    if (!context.save())
        qFatal("the shelf does not save");
}

ManagedObject* addBook(store::Context& context, ManagedObject* shelf, const QString& title)
{
    ManagedObject* book = insert(context, QStringLiteral("Book"), {{titleKey, title}, {QStringLiteral("pages"), 12}});
    book->setToOne(QStringLiteral("shelf"), shelf);
    return book;
}

// How a book made in a scope is held past its end.
enum class Holder { UnsavedChange, Observation, Hold, HandedOutLater, StayingShelfsBooks, AnnouncedToObserver };

} // namespace

Q_DECLARE_METATYPE(Holder)

class ContextReleaseTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aScopeLetsGoOfWhatItWroteAndTheStoreGivesItBack()
    {
        OpenStore store;
        saveShelf(store.context());
        FreshShelf fresh(store);
        store::Context& context = *fresh.context;
        const qsizetype before = context.registeredObjectCount();
        QList<store::ObjectID> ids;
        {
            const store::ReleaseScope scope(&context);
            for (int i = 0; i < 20; ++i)
                addBook(context, fresh.shelf, QStringLiteral("Book %1").arg(i));
            QVERIFY(context.save());
            for (ManagedObject* book : fetch(context, QStringLiteral("Book")))
                ids.append(book->objectID());
        }
        QCOMPARE(context.registeredObjectCount(), before);
        QCOMPARE(ids.size(), 20);

        // What went is read again: by its identifier (a fault), by a fetch, through a to-one.
        ManagedObject* first = context.objectWithID(ids.first());
        QVERIFY(first->isFault());
        QCOMPARE(first->value(titleKey).toString(), QStringLiteral("Book 0"));
        QCOMPARE(first->toOne(QStringLiteral("shelf")), fresh.shelf);
        QCOMPARE(fetch(context, QStringLiteral("Book"), QStringLiteral("pages == 12")).size(), 20);
        QCOMPARE(fresh.shelf->toMany(QStringLiteral("books")).size(), 20);
        QVERIFY(fresh.shelf->toMany(QStringLiteral("books")).contains(first));
    }

    void objectsThatOnlyHoldEachOtherGoTogether()
    {
        OpenStore store;
        std::unique_ptr<store::Context> context = store.newContext();
        {
            const store::ReleaseScope scope(context.get());
            ManagedObject* shelf = insert(*context, QStringLiteral("Shelf"), {{QStringLiteral("name"), QStringLiteral("Poetry")}});
            ManagedObject* tag = insert(*context, QStringLiteral("Tag"), {{QStringLiteral("label"), QStringLiteral("rhymes")}});
            for (int i = 0; i < 5; ++i) {
                ManagedObject* book = addBook(*context, shelf, QStringLiteral("Poem %1").arg(i));
                book->addToMany(QStringLiteral("tags"), tag);
                ManagedObject* jacket = insert(*context, QStringLiteral("Jacket"), {{QStringLiteral("colour"), QStringLiteral("red")}});
                book->setToOne(QStringLiteral("jacket"), jacket);
            }
            QVERIFY(context->save());
        }
        QCOMPARE(context->registeredObjectCount(), 0);
        const QList<ManagedObject*> tags = fetch(*context, QStringLiteral("Tag"));
        QCOMPARE(tags.size(), 1);
        QCOMPARE(tags.first()->toMany(QStringLiteral("books")).size(), 5);
        QCOMPARE(valuesOf(fetch(*context, QStringLiteral("Jacket"), QStringLiteral("book.shelf.name == 'Poetry'")), QStringLiteral("colour")).size(), 5);
    }

    void whatIsHeldStaysTheSameObject_data()
    {
        QTest::addColumn<Holder>("holder");
        QTest::addColumn<bool>("goesOnceLetGo");
        QTest::newRow("an unsaved change") << Holder::UnsavedChange << true;
        QTest::newRow("an observation") << Holder::Observation << true;
        QTest::newRow("a hold") << Holder::Hold << true;
        QTest::newRow("a read outside any scope") << Holder::HandedOutLater << false;
        QTest::newRow("the loaded books of a shelf that stays") << Holder::StayingShelfsBooks << true;
        QTest::newRow("an announcement to an observer") << Holder::AnnouncedToObserver << false;
    }

    void whatIsHeldStaysTheSameObject()
    {
        QFETCH(Holder, holder);
        QFETCH(bool, goesOnceLetGo);
        OpenStore store;
        saveShelf(store.context());
        FreshShelf fresh(store);
        store::Context& context = *fresh.context;
        if (holder == Holder::StayingShelfsBooks)
            QVERIFY(fresh.shelf->toMany(QStringLiteral("books")).isEmpty());
        store::Observation observation;
        store::ObjectHold hold;
        ManagedObject* book = nullptr;
        // Counted rather than looked up: a look-up outside a scope would hand the book out.
        const qsizetype before = context.registeredObjectCount();
        {
            const store::ReleaseScope scope(&context);
            if (holder == Holder::AnnouncedToObserver)
                observation = fresh.shelf->observe(QStringLiteral("books"), [](const store::Change&) {});
            book = addBook(context, fresh.shelf, QStringLiteral("Kept"));
            QVERIFY(context.save());
            switch (holder) {
            case Holder::UnsavedChange:
                book->setValue(titleKey, QStringLiteral("Kept, changed"));
                break;
            case Holder::Observation:
                observation = book->observe(titleKey, [](const store::Change&) {});
                break;
            case Holder::Hold:
            case Holder::HandedOutLater:
                hold = store::ObjectHold(book);
                break;
            case Holder::StayingShelfsBooks:
            case Holder::AnnouncedToObserver:
                break;
            }
        }
        const store::ObjectID id = book->objectID();
        QCOMPARE(context.registeredObjectCount(), before + 1);
        QCOMPARE(book->value(titleKey).toString(), holder == Holder::UnsavedChange ? QStringLiteral("Kept, changed") : QStringLiteral("Kept"));
        QCOMPARE(book->hasChanges(), holder == Holder::UnsavedChange);

        // Let go, and let a later scope end.
        switch (holder) {
        case Holder::UnsavedChange: {
            const store::ReleaseScope scope(&context);
            QVERIFY(context.save());
            break;
        }
        case Holder::Observation:
        case Holder::AnnouncedToObserver:
            observation.cancel();
            break;
        case Holder::HandedOutLater:
            QCOMPARE(fetch(context, QStringLiteral("Book")), QList<ManagedObject*>{book});
            hold = {};
            break;
        case Holder::Hold:
            hold = {};
            break;
        case Holder::StayingShelfsBooks:
            fresh.shelf->removeToMany(QStringLiteral("books"), book);
            QVERIFY(context.save());
            break;
        }
        { const store::ReleaseScope scope(&context); }
        QCOMPARE(context.registeredObjectCount(), goesOnceLetGo ? before : before + 1);
        QCOMPARE(context.registeredObject(id) == book, !goesOnceLetGo);
    }

    void writingInSmallTransactionsKeepsOneTransaction()
    {
        OpenStore store;
        saveShelf(store.context());
        FreshShelf fresh(store);
        store::Context& context = *fresh.context;
        const qsizetype before = context.registeredObjectCount();
        qsizetype most = 0;
        for (int batch = 0; batch < 100; ++batch) {
            const store::ReleaseScope scope(&context);
            // What a writer reads each time: the shelf's earlier books, by a fetch.
            const QVariantList earlier{store::Predicate::objectArgument(fresh.shelf), QStringLiteral("Book 0.0")};
            QCOMPARE(fetch(context, QStringLiteral("Book"), QStringLiteral("shelf == %@ AND title == %@"), earlier).size(), batch > 0 ? 1 : 0);
            for (int i = 0; i < 10; ++i)
                addBook(context, fresh.shelf, QStringLiteral("Book %1.%2").arg(batch).arg(i));
            QVERIFY(context.save());
            most = std::max(most, context.registeredObjectCount());
        }
        QVERIFY(most <= before + 11);
        QCOMPARE(context.registeredObjectCount(), before);
        store::FetchRequest all;
        all.entity = &store.entity(QStringLiteral("Book"));
        QCOMPARE(context.count(all), std::optional<qint64>(1000));
    }

    void deletedAndRolledBackObjectsStayReadable()
    {
        OpenStore store;
        saveShelf(store.context());
        addBook(store.context(), nullptr, QStringLiteral("Doomed"));
        QVERIFY(store.context().save());
        FreshShelf fresh(store);
        store::Context& context = *fresh.context;
        ManagedObject* deleted = nullptr;
        ManagedObject* rolledBack = nullptr;
        {
            const store::ReleaseScope scope(&context);
            deleted = fetch(context, QStringLiteral("Book"), QStringLiteral("title == 'Doomed'")).value(0);
            QVERIFY(deleted);
            context.deleteObject(deleted);
            QVERIFY(context.save());
            rolledBack = addBook(context, fresh.shelf, QStringLiteral("Never saved"));
            context.rollback();
        }
        QVERIFY(deleted->isDeleted());
        QCOMPARE(deleted->value(titleKey).toString(), QStringLiteral("Doomed"));
        QVERIFY(!rolledBack->isValid());
        QCOMPARE(rolledBack->value(titleKey).toString(), QStringLiteral("Never saved"));
        QVERIFY(fetch(context, QStringLiteral("Book")).isEmpty());
    }

    void holdsOutliveResetsAndContexts()
    {
        OpenStore store;
        saveShelf(store.context());
        FreshShelf fresh(store);
        store::ObjectHold copy;
        {
            store::ObjectHold hold(fresh.shelf);
            copy = hold;
        }
        QCOMPARE(copy.object(), fresh.shelf);
        fresh.context->reset();
        QCOMPARE(copy.object(), nullptr);

        ManagedObject* shelf = fetch(*fresh.context, QStringLiteral("Shelf")).value(0);
        store::ObjectHold moved(shelf);
        store::ObjectHold taken(std::move(moved));
        QCOMPARE(taken.object(), shelf);
        QCOMPARE(moved.object(), nullptr);
        fresh.context.reset();
        QCOMPARE(taken.object(), nullptr);
    }

    void changesMadeWhenASaveBeginsAreWrittenByIt()
    {
        OpenStore store;
        saveShelf(store.context());
        FreshShelf fresh(store);
        connect(fresh.context.get(), &store::Context::willSave, this,
                [&fresh] { fresh.shelf->setValue(QStringLiteral("position"), 7); });
        // Also a save that had nothing to write.
        QVERIFY(!fresh.context->hasChanges());
        QVERIFY(fresh.context->save());
        QVERIFY(!fresh.shelf->hasChanges());
        std::unique_ptr<store::Context> reader = store.newContext();
        QCOMPARE(valuesOf(fetch(*reader, QStringLiteral("Shelf")), QStringLiteral("position")), QStringList{QStringLiteral("7")});
    }
};

LORVENDALE_TEST_CORE_MAIN(ContextReleaseTest)
#include "tst_contextrelease.moc"
