#include "StoreFixture.h"

#include "support/TestEnvironment.h"

#include "platform/objectstore/Sqlite.h"
#include "platform/objectstore/SqlTranslator.h"

#include <QCoreApplication>
#include <QtTest>

#include <memory>

using namespace storetest;
using store::ManagedObject;

namespace {

QDateTime date(int month, int day)
{
    return QDateTime(QDate(2009, month, day), QTime(12, 0), Qt::UTC);
}

QSet<QString> identities(const QList<ManagedObject*>& objects)
{
    QSet<QString> result;
    for (const ManagedObject* object : objects)
        result.insert(object->objectID().description());
    return result;
}

// Shelves, authors, tags, jackets, books with every kind of value (and gaps), and entries.
class Fixture {
public:
    Fixture()
    {
        store::Context& context = m_store.context();
        const auto add = [&](const QString& entity, const QVariantMap& values) { return insert(context, entity, values); };
        ManagedObject* novels = add(QStringLiteral("Shelf"), {{QStringLiteral("name"), QStringLiteral("Novels")}, {QStringLiteral("position"), 1}});
        ManagedObject* poems = add(QStringLiteral("Shelf"), {{QStringLiteral("name"), QStringLiteral("poems")}, {QStringLiteral("position"), 0}});
        add(QStringLiteral("Shelf"), {{QStringLiteral("name"), QStringLiteral("Empty")}});
        ManagedObject* ann = add(QStringLiteral("Author"), {{QStringLiteral("name"), QStringLiteral("Ann")}});
        ManagedObject* bob = add(QStringLiteral("Author"), {{QStringLiteral("name"), QStringLiteral("Bob")}});
        ManagedObject* classic = add(QStringLiteral("Tag"), {{QStringLiteral("label"), QStringLiteral("classic")}});
        struct Row {
            QVariant title, pages, price, published, read;
            ManagedObject* shelf;
            ManagedObject* author;
        };
        const QList<Row> rows{
            {QStringLiteral("Dune"), 412, 9.5, date(5, 3), true, novels, ann},
            {QStringLiteral("Emma"), 120, 4.0, date(1, 10), false, novels, bob},
            {QStringLiteral("The Raven"), 3, QVariant(), date(5, 4), false, poems, nullptr},
            {QStringLiteral("Théâtre 2"), QVariant(), 12.0, QVariant(), QVariant(), nullptr, ann},
            {QStringLiteral(""), 300, 9.5, date(12, 31), true, poems, bob},
            {QVariant(), 120, QVariant(), date(5, 3), false, nullptr, nullptr},
        };
        for (const Row& row : rows) {
            ManagedObject* book = add(QStringLiteral("Book"), {{QStringLiteral("title"), row.title}, {QStringLiteral("pages"), row.pages},
                                                               {QStringLiteral("price"), row.price}, {QStringLiteral("published"), row.published},
                                                               {QStringLiteral("read"), row.read}});
            book->setToOne(QStringLiteral("shelf"), row.shelf);
            book->setToOne(QStringLiteral("author"), row.author);
            m_books.append(book);
        }
        m_books[0]->setValue(QStringLiteral("cover"), QByteArray("png"));
        classic->addToMany(QStringLiteral("books"), QList<ManagedObject*>{m_books[0], m_books[1]});
        ManagedObject* red = add(QStringLiteral("Jacket"), {{QStringLiteral("colour"), QStringLiteral("red")}});
        red->setToOne(QStringLiteral("book"), m_books[1]);
        add(QStringLiteral("Note"), {{QStringLiteral("text"), QStringLiteral("spice")}, {QStringLiteral("mood"), 2}})->setToOne(QStringLiteral("book"), m_books[0]);
        add(QStringLiteral("Quote"), {{QStringLiteral("text"), QStringLiteral("nevermore")}, {QStringLiteral("page"), 1}})->setToOne(QStringLiteral("book"), m_books[2]);
        add(QStringLiteral("Note"), {{QStringLiteral("text"), QVariant()}});
        m_shelves = {novels, poems};
        if (!context.save())
            qFatal("fixture does not save");
    }

    OpenStore& store() { return m_store; }
    const QList<ManagedObject*>& books() const { return m_books; }
    const QList<ManagedObject*>& shelves() const { return m_shelves; }

private:
    OpenStore m_store;
    QList<ManagedObject*> m_books;
    QList<ManagedObject*> m_shelves;
};

enum Argument { NoArgument, FirstShelf, ShelfList, FirstBook, BookList, May3, DateRange, PageList, LongPageList, LongBookList };

QVariantList argumentsFor(Argument argument, store::Context& context)
{
    const auto objects = [&](const QString& entity) {
        store::FetchRequest request;
        request.entity = context.model().entity(entity);
        request.sortDescriptors = {{QStringLiteral("name"), true}};
        if (entity == QLatin1String("Book"))
            request.sortDescriptors = {{QStringLiteral("pages"), true}};
        return *context.execute(request);
    };
    switch (argument) {
    case NoArgument: return {};
    case FirstShelf: return {store::Predicate::objectArgument(objects(QStringLiteral("Shelf")).first())};
    case ShelfList: return {store::Predicate::argument(objects(QStringLiteral("Shelf")).mid(0, 2))};
    case FirstBook: return {store::Predicate::objectArgument(objects(QStringLiteral("Book")).last())};
    case BookList: return {store::Predicate::argument(objects(QStringLiteral("Book")).mid(1, 3))};
    case May3: return {date(5, 3)};
    case DateRange: return {date(6, 1), date(1, 10)};
    case PageList: return {QVariant(QVariantList{3, 120, QVariant()})};
    case LongPageList: {
        // Longer than a statement takes value by value.
        QVariantList pages{QVariant()};
        for (int page = 100; page < 400; ++page)
            pages.append(page);
        return {QVariant(pages)};
    }
    case LongBookList: {
        QVariantList books;
        for (int round = 0; round < 100; ++round)
            books += argumentsFor(BookList, context).first().toList();
        return {QVariant(books)};
    }
    }
    return {};
}

} // namespace

class PredicateSqlTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<Fixture> m_fixture;

    // Compares the fetch (SQL, merged with unsaved changes) with an evaluation in memory of
    // every object of the entity.
    void compareBothPaths(store::Context& context, const QString& entity, const QString& text, const QVariantList& arguments)
    {
        const store::Predicate predicate = store::Predicate::parse(text, arguments);
        store::FetchRequest request;
        request.entity = context.model().entity(entity);
        request.predicate = predicate;
        foundation::Error error;
        const auto fetched = context.execute(request, &error);
        QVERIFY2(fetched, qPrintable(error.description()));
        request.predicate = {};
        QList<ManagedObject*> evaluated;
        const QList<ManagedObject*> all = context.execute(request).value_or(QList<ManagedObject*>());
        for (ManagedObject* object : all) {
            if (predicate.evaluate(*object))
                evaluated.append(object);
        }
        QCOMPARE(identities(*fetched), identities(evaluated));
    }

private Q_SLOTS:
    void initTestCase() { m_fixture = std::make_unique<Fixture>(); }
    void cleanupTestCase() { m_fixture.reset(); }

    void sqlAndMemoryAgree_data()
    {
        QTest::addColumn<QString>("entity");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("argument");
        QTest::addColumn<bool>("translatable");
        const auto row = [](const char* name, const char* entity, const char* text, Argument argument = NoArgument, bool translatable = true) {
            QTest::newRow(name) << QString::fromUtf8(entity) << QString::fromUtf8(text) << int(argument) << translatable;
        };
        row("text equal", "Book", "title == 'Dune'");
        row("text not equal lets nil through", "Book", "title != 'Dune'");
        row("nil", "Book", "title == nil");
        row("not nil", "Book", "title != nil");
        row("empty text", "Book", "title == ''");
        row("constant on the left", "Book", "'Emma' == title");
        row("order", "Book", "pages > 100");
        row("order against nil", "Book", "pages < nil");
        row("negated order with nil", "Book", "NOT pages > 100");
        row("negated compound", "Book", "NOT (pages > 100 OR price < 5)");
        row("double negation", "Book", "NOT NOT price >= 9.5");
        row("integer against real", "Book", "pages == 120.0");
        row("flag NO", "Book", "read == NO");
        row("flag 0", "Book", "read == 0");
        row("flag YES", "Book", "read = YES");
        row("date equal", "Book", "published == %@", May3);
        row("date range", "Book", "published < %@ AND published >= %@", DateRange);
        row("contains folded", "Book", "title CONTAINS[cd] 'theatre'");
        row("contains case-sensitive", "Book", "title CONTAINS 'the'");
        row("contains empty", "Book", "title CONTAINS ''");
        row("begins", "Book", "title BEGINSWITH 'The'");
        row("ends", "Book", "title ENDSWITH 'a'");
        row("like", "Book", "title LIKE[c] 'the*'");
        row("matches", "Book", "title MATCHES '.*[0-9]'");
        row("negated contains with nil", "Book", "NOT title CONTAINS 'a'");
        row("equal folded", "Book", "title ==[c] 'DUNE'");
        row("not equal folded", "Book", "title !=[c] 'DUNE'");
        row("in texts with nil", "Book", "title IN {'Dune', 'Emma', nil}");
        row("in numbers", "Book", "pages IN %@", PageList);
        row("negated in", "Book", "NOT pages IN {120, 300}");
        row("in empty", "Book", "pages IN {}");
        row("in a long list of numbers", "Book", "pages IN %@", LongPageList);
        row("negated in a long list of numbers", "Book", "NOT pages IN %@", LongPageList);
        row("between", "Book", "pages BETWEEN {50, 300}");
        row("to-one object", "Book", "shelf == %@", FirstShelf);
        row("to-one beside a natural key", "Book", "shelf == %@ AND title == 'Dune'", FirstShelf);
        row("to-one beside a natural key below OR", "Book", "(shelf == %@ AND title == 'Dune') OR title == 'Emma'", FirstShelf);
        row("to-one beside a natural key below NOT", "Book", "NOT (shelf == %@ AND title == 'Emma')", FirstShelf);
        row("to-one not object", "Book", "shelf != %@", FirstShelf);
        row("to-one nil", "Book", "shelf == nil");
        row("to-one in", "Book", "shelf IN %@", ShelfList);
        row("negated to-one in", "Book", "NOT shelf IN %@", ShelfList);
        row("joined key", "Book", "author.name == 'Ann'");
        row("joined keys", "Book", "shelf.name BEGINSWITH[c] 'n' AND author.name != 'Ann'");
        row("joined number", "Book", "shelf.position > 0");
        row("one to one", "Book", "jacket.colour == 'red'");
        row("join below OR keeps rows without partner", "Book", "author.name == 'Ann' OR shelf == nil");
        row("join in a conjunct beside an alternative", "Book", "author.name != 'Bob' AND (shelf.position > 0 OR shelf == nil)");
        row("self", "Book", "SELF == %@", FirstBook);
        row("not self", "Book", "SELF != %@", FirstBook);
        row("self in", "Book", "SELF IN %@", BookList);
        row("self in a long list", "Book", "SELF IN %@", LongBookList);
        row("negated self in a long list", "Book", "NOT SELF IN %@", LongBookList);
        row("binary nil", "Book", "cover == nil");
        row("true", "Book", "TRUEPREDICATE");
        row("false", "Book", "FALSEPREDICATE");
        row("or with nil", "Book", "price == nil OR pages == nil");
        row("sub-entities", "Entry", "text CONTAINS 'e'");
        row("sub-entities through a join", "Entry", "book.title == 'Dune' OR book == nil");
        row("to-many any", "Book", "ANY tags.label == 'classic'", NoArgument, false);
        row("two key paths", "Book", "pages < price", NoArgument, false);
        row("text against number", "Book", "title == 5", NoArgument, false);
    }

    void sqlAndMemoryAgree()
    {
        QFETCH(QString, entity);
        QFETCH(QString, text);
        QFETCH(int, argument);
        QFETCH(bool, translatable);
        const auto context = m_fixture->store().newContext();
        const QVariantList arguments = argumentsFor(Argument(argument), *context);
        store::SqlTranslator translator(*context->model().entity(entity));
        const auto status = translator.translate(store::Predicate::parse(text, arguments)).status;
        QCOMPARE(status == store::SqlTranslator::Status::Translated, translatable);

        compareBothPaths(*context, entity, text, arguments);

        // The same with unsaved changes that move objects into and out of results.
        const auto books = fetch(*context, QStringLiteral("Book"), {}, {}, {{QStringLiteral("pages"), true}});
        books[0]->setValue(QStringLiteral("title"), QStringLiteral("the end"));
        books[1]->setValue(QStringLiteral("pages"), QVariant());
        books[2]->setToOne(QStringLiteral("shelf"), nullptr);
        context->deleteObject(books[3]);
        insert(*context, QStringLiteral("Book"), {{QStringLiteral("title"), QStringLiteral("Dune")}, {QStringLiteral("pages"), 120}});
        insert(*context, QStringLiteral("Note"), {{QStringLiteral("text"), QStringLiteral("new")}});
        compareBothPaths(*context, entity, text, arguments);
    }

    // Rows of one parent looked up by a key of their own: SQLite, which knows nothing of how many
    // rows share a parent, is kept from the parent's index, so the look-up reads one row and
    // not every row of the parent.
    void aNaturalKeyIsLookedUpByItsOwnIndex_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("index");
        QTest::newRow("key and parent") << "title == 'Dune' AND shelf == %@" << "ZBOOK_ZTITLE_INDEX";
        QTest::newRow("parent and key") << "shelf == %@ AND title == 'Dune'" << "ZBOOK_ZTITLE_INDEX";
        QTest::newRow("parent and an unindexed value") << "shelf == %@ AND pages == 412" << "ZBOOK_ZSHELF_INDEX";
        QTest::newRow("parent and a folded text") << "shelf == %@ AND title ==[c] 'dune'" << "ZBOOK_ZSHELF_INDEX";
    }

    void aNaturalKeyIsLookedUpByItsOwnIndex()
    {
        QFETCH(QString, text);
        QFETCH(QString, index);
        store::Context& context = m_fixture->store().context();
        const QVariantList arguments = argumentsFor(FirstShelf, context);
        store::SqlTranslator translator(*context.model().entity(QStringLiteral("Book")));
        const store::SqlTranslator::Result where = translator.translate(store::Predicate::parse(text, arguments));
        QCOMPARE(where.status, store::SqlTranslator::Status::Translated);
        foundation::Error error;
        const auto connection = store::sqlite::Connection::open(m_fixture->store().path(), store::sqlite::Connection::Mode::ReadOnly, &error);
        QVERIFY2(connection, qPrintable(error.description()));
        store::sqlite::Statement plan = connection->prepare(QStringLiteral("EXPLAIN QUERY PLAN SELECT t0.Z_PK FROM ZBOOK t0 WHERE ") + where.sql, &error);
        QVERIFY2(plan.isValid(), qPrintable(error.description()));
        plan.bindAll(where.bindings);
        QStringList steps;
        while (plan.step() == 100 /* SQLITE_ROW */)
            steps.append(plan.text(3));
        QVERIFY2(steps.join(QLatin1Char(' ')).contains(index), qPrintable(steps.join(QLatin1Char(' '))));
        compareBothPaths(context, QStringLiteral("Book"), text, arguments);
    }
};

LORVENDALE_TEST_CORE_MAIN(PredicateSqlTest)
#include "tst_predicatesql.moc"
