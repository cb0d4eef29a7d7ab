#include "StoreFixture.h"

#include "support/TestEnvironment.h"

#include "platform/objectstore/AggregateRequest.h"

#include <QCoreApplication>
#include <QtTest>

using namespace storetest;
using store::AggregateColumn;
using store::ManagedObject;

namespace {

QDateTime day(int year, int month, int dayOfMonth)
{
    return QDateTime(QDate(year, month, dayOfMonth), QTime(0, 0), Qt::UTC);
}

// Three saved books on one shelf (pages 10, 30, 50; prices 5.5, 7.25 and none), the first two
// by one author, and notes and a quote on them.
struct Shelf {
    QList<ManagedObject*> books;

    explicit Shelf(store::Context& context)
    {
        ManagedObject* shelf = insert(context, QStringLiteral("Shelf"), {{QStringLiteral("name"), QStringLiteral("Novels")}});
        ManagedObject* author = insert(context, QStringLiteral("Author"), {{QStringLiteral("name"), QStringLiteral("Ann")}});
        const QList<QVariantMap> values{
            {{QStringLiteral("title"), QStringLiteral("Book 0")}, {QStringLiteral("pages"), 10}, {QStringLiteral("price"), 5.5},
             {QStringLiteral("published"), day(2010, 1, 1)}},
            {{QStringLiteral("title"), QStringLiteral("Book 1")}, {QStringLiteral("pages"), 30}, {QStringLiteral("price"), 7.25},
             {QStringLiteral("published"), day(2012, 6, 30)}},
            {{QStringLiteral("title"), QStringLiteral("Book 2")}, {QStringLiteral("pages"), 50}},
        };
        for (const QVariantMap& fields : values) {
            ManagedObject* book = insert(context, QStringLiteral("Book"), fields);
            book->setToOne(QStringLiteral("shelf"), shelf);
            books.append(book);
        }
        books[0]->setToOne(QStringLiteral("author"), author);
        books[1]->setToOne(QStringLiteral("author"), author);
        for (const auto& [kind, text, number, book] : {std::tuple{"Note", "first", 2, 0}, std::tuple{"Note", "second", 1, 1},
                                                       std::tuple{"Quote", "third", 3, 1}, std::tuple{"Note", "fourth", 0, 2}}) {
            const bool note = QByteArray(kind) == "Note";
            ManagedObject* entry = insert(context, QString::fromLatin1(kind), {{QStringLiteral("text"), QString::fromLatin1(text)}});
            entry->setValue(note ? QStringLiteral("mood") : QStringLiteral("page"), number);
            entry->setToOne(QStringLiteral("book"), books[book]);
        }
        if (!context.save())
            qFatal("fixture does not save");
    }
};

// One row as text, its values joined by "|": objects by their name, title or text, nil as "nil".
QString described(store::Context& context, const QVariantList& row)
{
    QStringList texts;
    for (const QVariant& value : row) {
        if (const auto id = store::predicates::objectIdentity(value)) {
            const ManagedObject* object = context.existingObjectWithID(*id);
            const QString key = !object ? QString()
                                : object->entity().attribute(QStringLiteral("name"))  ? QStringLiteral("name")
                                : object->entity().attribute(QStringLiteral("title")) ? QStringLiteral("title")
                                                                                       : QStringLiteral("text");
            texts.append(object ? object->value(key).toString() : QStringLiteral("gone"));
        } else if (store::predicates::isNil(value)) {
            texts.append(QStringLiteral("nil"));
        } else if (value.metaType() == QMetaType::fromType<QDateTime>()) {
            texts.append(value.toDateTime().date().toString(Qt::ISODate));
        } else {
            texts.append(value.toString());
        }
    }
    return texts.join(QLatin1Char('|'));
}

QStringList described(store::Context& context, const QList<QVariantList>& rows)
{
    QStringList texts;
    for (const QVariantList& row : rows)
        texts.append(described(context, row));
    texts.sort();
    return texts;
}

// "count", "count:price", "group:author", "sum:pages", "min:title", "max:published".
QList<AggregateColumn> columnsFrom(const QStringList& specs)
{
    QList<AggregateColumn> columns;
    for (const QString& spec : specs) {
        const QString function = spec.section(QLatin1Char(':'), 0, 0);
        const QString path = spec.section(QLatin1Char(':'), 1);
        if (function == QLatin1String("group"))
            columns.append(AggregateColumn::groupBy(path));
        else if (function == QLatin1String("count"))
            columns.append(AggregateColumn::count(path));
        else if (function == QLatin1String("sum"))
            columns.append(AggregateColumn::sum(path));
        else if (function == QLatin1String("min"))
            columns.append(AggregateColumn::minimum(path));
        else
            columns.append(AggregateColumn::maximum(path));
    }
    return columns;
}

store::AggregateRequest request(const OpenStore& store, const QString& entity, const store::Predicate& predicate, const QStringList& columns)
{
    store::AggregateRequest aggregate;
    aggregate.fetch.entity = &store.entity(entity);
    aggregate.fetch.predicate = predicate;
    aggregate.columns = columnsFrom(columns);
    return aggregate;
}

} // namespace

class StoreAggregateTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aggregatesSumUpWhatTheFetchFinds_data()
    {
        QTest::addColumn<QString>("entity");
        QTest::addColumn<QString>("predicate");
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("sums and extremes of everything") << "Book" << "" << QStringList{"count", "sum:pages", "sum:price", "min:pages", "max:published"}
                                                         << QStringList{"3|90|12.75|10|2012-06-30"};
        QTest::newRow("nothing found is one row of nothing") << "Book" << "pages > 100" << QStringList{"count", "sum:pages", "sum:price", "min:title"}
                                                             << QStringList{"0|0|0|nil"};
        QTest::newRow("a count of a value leaves out nil") << "Book" << "" << QStringList{"count:price", "count"} << QStringList{"2|3"};
        QTest::newRow("by an attribute, nil a group of its own") << "Book" << "" << QStringList{"group:author.name", "count", "sum:pages"}
                                                                 << QStringList{"Ann|2|40", "nil|1|50"};
        QTest::newRow("by an object, what leads to none left out") << "Book" << "" << QStringList{"group:author", "count"} << QStringList{"Ann|2"};
        QTest::newRow("by an object two steps away, over sub-entities") << "Entry" << "" << QStringList{"group:book.author", "count"}
                                                                         << QStringList{"Ann|3"};
        QTest::newRow("by the objects themselves") << "Note" << "mood > 0" << QStringList{"group:", "sum:mood"}
                                                   << QStringList{"first|2", "second|1"};
        QTest::newRow("by two columns") << "Entry" << "" << QStringList{"group:book", "group:book.pages", "count"}
                                        << QStringList{"Book 0|10|1", "Book 1|30|2", "Book 2|50|1"};
        QTest::newRow("a predicate over joined tables") << "Entry" << "book.author.name == 'Ann' AND book.pages < 20"
                                                        << QStringList{"group:book.shelf", "count"} << QStringList{"Novels|1"};
        QTest::newRow("dates grouped and bounded") << "Book" << "published >= %@" << QStringList{"group:published", "count"}
                                                   << QStringList{"2012-06-30|1"};
    }

    // The store's answer, and the same worked out over the objects (a test SQL cannot say
    // sends it there), are both what the fixture holds.
    void aggregatesSumUpWhatTheFetchFinds()
    {
        QFETCH(QString, entity);
        QFETCH(QString, predicate);
        QFETCH(QStringList, columns);
        QFETCH(QStringList, expected);
        OpenStore store;
        Shelf shelf(store.context());
        const store::Predicate parsed = store::Predicate::parse(predicate, {day(2011, 1, 1)});

        const auto reader = store.newContext();
        foundation::Error error;
        const auto inStore = reader->aggregate(request(store, entity, parsed, columns), &error);
        QVERIFY2(inStore, qPrintable(error.description()));
        // Read in the store alone: the reader made no object.
        QVERIFY(reader->registeredObjects().isEmpty());
        QCOMPARE(described(*reader, *inStore), expected);

        const store::Predicate alsoInMemory = store::Predicate::conjunction(
            {parsed.isNull() ? store::Predicate::truePredicate() : parsed, store::Predicate::custom([](const store::KeyValueSource&) { return true; }, QStringLiteral("TRUEPREDICATE"))});
        const auto inMemory = reader->aggregate(request(store, entity, alsoInMemory, columns), &error);
        QVERIFY2(inMemory, qPrintable(error.description()));
        QCOMPARE(described(*reader, *inMemory), expected);
    }

    void sumsKeepTheKindOfTheirNumbers()
    {
        OpenStore store;
        Shelf shelf(store.context());
        const auto rows = store.context().aggregate(request(store, QStringLiteral("Book"), {}, {QStringLiteral("sum:pages"), QStringLiteral("sum:price")}));
        QVERIFY(rows && rows->size() == 1);
        QCOMPARE(rows->first().at(0).metaType(), QMetaType::fromType<qint64>());
        QCOMPARE(rows->first().at(1).metaType(), QMetaType::fromType<double>());
    }

    // Unsaved inserts, changes and deletions count where they were made, and not elsewhere.
    void unsavedChangesCountInTheirContext()
    {
        OpenStore store;
        Shelf shelf(store.context());
        store::Context& context = store.context();
        ManagedObject* added = insert(context, QStringLiteral("Book"), {{QStringLiteral("title"), QStringLiteral("Book 3")}, {QStringLiteral("pages"), 70}});
        added->setToOne(QStringLiteral("author"), shelf.books[0]->toOne(QStringLiteral("author")));
        shelf.books[1]->setValue(QStringLiteral("pages"), 35);
        context.deleteObject(shelf.books[0]);
        const QStringList columns{QStringLiteral("group:author"), QStringLiteral("count"), QStringLiteral("sum:pages")};

        const auto here = context.aggregate(request(store, QStringLiteral("Book"), {}, columns));
        QVERIFY(here);
        QCOMPARE(described(context, *here), QStringList{QStringLiteral("Ann|2|105")});
        const auto reader = store.newContext();
        const auto saved = reader->aggregate(request(store, QStringLiteral("Book"), {}, columns));
        QVERIFY(saved);
        QCOMPARE(described(*reader, *saved), QStringList{QStringLiteral("Ann|2|40")});
    }

    void pathsNoColumnCanTakeAreRefused_data()
    {
        QTest::addColumn<QStringList>("columns");
        QTest::newRow("a to-many") << QStringList{"group:tags"};
        QTest::newRow("an unknown key") << QStringList{"count:colour"};
        QTest::newRow("a sum of texts") << QStringList{"sum:title"};
        QTest::newRow("a count of objects") << QStringList{"count:author"};
        QTest::newRow("an extreme of objects") << QStringList{"max:shelf"};
    }

    void pathsNoColumnCanTakeAreRefused()
    {
        QFETCH(QStringList, columns);
        OpenStore store;
        foundation::Error error;
        QVERIFY(!store.context().aggregate(request(store, QStringLiteral("Book"), {}, columns), &error));
        QVERIFY(!error.description().isEmpty());
    }
};

LORVENDALE_TEST_CORE_MAIN(StoreAggregateTest)
#include "tst_storeaggregate.moc"
