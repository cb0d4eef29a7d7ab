#include "support/TestEnvironment.h"

#include "platform/foundation/Exception.h"
#include "platform/objectstore/Predicate.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QtTest>

using store::ComparisonOperator;
using store::CompoundType;
using store::Expression;
using store::Predicate;

class PredicateTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void printedTextParsesBackEqual_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QVariantList>("arguments");
        const QDateTime date = QDateTime(QDate(2009, 5, 3), QTime(15, 30, 12, 345), Qt::UTC);
        const QDateTime beforeEpoch = QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59, 1), Qt::UTC);
        QTest::newRow("double quote in value") << "Page CONTAINS %@" << QVariantList{QStringLiteral("Café \"Central\"")};
        QTest::newRow("single quote and backslash") << "title == %@" << QVariantList{QStringLiteral("it's a \\ path")};
        QTest::newRow("percent sign in value") << "Page CONTAINS %@" << QVariantList{QStringLiteral("100% %@ done")};
        QTest::newRow("line breaks and tabs") << "Text CONTAINS %@" << QVariantList{QStringLiteral("one\ntwo\tthree")};
        QTest::newRow("unicode") << "name BEGINSWITH[cd] %@" << QVariantList{QStringLiteral("Zürich 東京")};
        QTest::newRow("empty string") << "Page CONTAINS ''" << QVariantList{};
        QTest::newRow("date") << "Date >= %@" << QVariantList{date};
        QTest::newRow("date before 2001") << "date < %@" << QVariantList{beforeEpoch};
        QTest::newRow("nil") << "searchIndexID == %@" << QVariantList{QVariant()};
        QTest::newRow("NULL literal") << "searchIndexID = NULL" << QVariantList{};
        QTest::newRow("flags") << "deletedByUser=NO AND userDeleted==0 AND copied = YES" << QVariantList{};
        QTest::newRow("numbers") << "value >= %d AND maxTemp < %f AND duration >= -12" << QVariantList{-2, 21.5};
        QTest::newRow("large and small reals") << "price < 1e+20 AND price > 0.000125" << QVariantList{};
        QTest::newRow("nested compounds") << "(a == 1 OR (b == 2 AND c != 3)) AND NOT (d < 4 OR e > 5)" << QVariantList{};
        QTest::newRow("lower-case keywords") << "diary == 1 and name CONTAINS[cd] 'x' or name = 'y'" << QVariantList{};
        QTest::newRow("=< operator") << "element.day.date >= %@ AND element.day.date =< %@" << QVariantList{date, date.addDays(1)};
        QTest::newRow("IN collection") << "searchIndexID IN %@" << QVariantList{QVariant(QVariantList{1, 2, 3})};
        QTest::newRow("IN literal collection") << "name IN {'a', \"b\", nil}" << QVariantList{};
        QTest::newRow("true and false") << "TRUEPREDICATE OR FALSEPREDICATE" << QVariantList{};
        QTest::newRow("reserved word as key") << "#in == 1 AND self.day == 2" << QVariantList{};
        QTest::newRow("key path argument") << "%K CONTAINS %@" << QVariantList{QStringLiteral("Emails"), QStringLiteral("bob")};
        QTest::newRow("any and all") << "ANY items.title == 'x' AND ALL items.index > 0" << QVariantList{};
        QTest::newRow("other operators") << "a ENDSWITH 'z' AND b LIKE[c] 'a*b?' AND c MATCHES '[0-9]+' AND d BETWEEN {1, 5}" << QVariantList{};
    }

    void printedTextParsesBackEqual()
    {
        QFETCH(QString, text);
        QFETCH(QVariantList, arguments);
        const Predicate parsed = Predicate::parse(text, arguments);
        const QString printed = parsed.predicateFormat();
        const Predicate reparsed = Predicate::parse(printed);
        QVERIFY2(reparsed == parsed, qPrintable(printed));
        QCOMPARE(reparsed.predicateFormat(), printed);
    }

    void printsThePlatformForm()
    {
        const QDateTime date = QDateTime(QDate(2001, 1, 2), QTime(0, 0), Qt::UTC);
        QCOMPARE(Predicate::parse(QStringLiteral("Page CONTAINS %@ OR Page CONTAINS %@"), {QStringLiteral("Apple"), QStringLiteral("Mac")}).predicateFormat(),
                 QStringLiteral("Page CONTAINS \"Apple\" OR Page CONTAINS \"Mac\""));
        QCOMPARE(Predicate::parse(QStringLiteral("Date>=%@"), {date}).predicateFormat(), QStringLiteral("Date >= CAST(86400.000000, \"NSDate\")"));
        QCOMPARE(Predicate::parse(QStringLiteral("temporary==NO")).predicateFormat(), QStringLiteral("temporary == 0"));
        QCOMPARE(Predicate::parse(QStringLiteral("FALSEPREDICATE")).predicateFormat(), QStringLiteral("FALSEPREDICATE"));
        QCOMPARE(Predicate::parse(QStringLiteral("name BEGINSWITH[cd] 'b'")).predicateFormat(), QStringLiteral("name BEGINSWITH[cd] \"b\""));
    }

    void treeCarriesThePlatformNumbers()
    {
        const Predicate predicate = Predicate::parse(QStringLiteral("Feeling <= 1 OR name CONTAINS[c] 'x' OR day IN {}"));
        QCOMPARE(predicate.kind(), Predicate::Kind::Compound);
        QCOMPARE(int(predicate.compoundType()), 2);
        const QList<Predicate>& parts = predicate.subpredicates();
        QCOMPARE(int(parts.at(0).operatorType()), 1);
        QCOMPARE(int(parts.at(1).operatorType()), 99);
        QCOMPARE(parts.at(1).options(), int(store::ComparisonOption::CaseInsensitive));
        QCOMPARE(int(parts.at(2).operatorType()), 10);
        QCOMPARE(parts.at(0).leftExpression().keyPath(), QStringLiteral("Feeling"));
        QCOMPARE(parts.at(0).rightExpression().constantValue().toLongLong(), 1);
        QCOMPARE(int(Predicate::parse(QStringLiteral("NOT a == 1")).compoundType()), 0);
        QCOMPARE(int(Predicate::parse(QStringLiteral("a == 1 AND b == 2")).compoundType()), 1);
    }

    void blankTextIsNoPredicate()
    {
        QVERIFY(Predicate::parse(QString()).isNull());
        QVERIFY(Predicate::parse(QStringLiteral("  \n ")).isNull());
        QVERIFY(Predicate::parse(QStringLiteral(" ")).evaluate(store::VariantMapSource({})));
    }

    void malformedTextRaises_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("missing value") << "Page CONTAINS";
        QTest::newRow("unterminated string") << "Page CONTAINS 'abc";
        QTest::newRow("unbalanced parenthesis") << "(a == 1 OR b == 2";
        QTest::newRow("unknown operator") << "a === 1";
        QTest::newRow("trailing words") << "a == 1 b";
        QTest::newRow("missing argument") << "a == %@";
        QTest::newRow("unknown option") << "a CONTAINS[x] 'b'";
        QTest::newRow("bad cast") << "a == CAST('x', \"NSString\")";
    }

    void malformedTextRaises()
    {
        QFETCH(QString, text);
        QString reason;
        QVERIFY(!Predicate::tryParse(text, {}, &reason).has_value());
        QVERIFY(reason.contains(QStringLiteral("Unable to parse the format string")));
        try {
            Predicate::parse(text);
            QFAIL("no exception");
        } catch (const foundation::Exception& exception) {
            QCOMPARE(exception.name(), QStringLiteral("NSInvalidArgumentException"));
        }
    }

    // Nesting far beyond the cap would run the descent out of stack; at the cap it still works.
    void nestingIsCappedInTextAndInCode_data()
    {
        QTest::addColumn<QString>("opening");
        QTest::addColumn<QString>("closing");
        QTest::newRow("groups") << "(" << ")";
        QTest::newRow("negations") << "NOT " << "";
        QTest::newRow("collections") << "{" << "}";
        QTest::newRow("casts") << "CAST(" << ", \"NSDate\")";
    }

    void nestingIsCappedInTextAndInCode()
    {
        QFETCH(QString, opening);
        QFETCH(QString, closing);
        const bool collection = opening == QStringLiteral("{");
        const bool cast = opening.startsWith(QStringLiteral("CAST"));
        const auto nested = [&](int depth) {
            const QString inner = cast ? QStringLiteral("1") : QStringLiteral("a == 1");
            const QString core = opening.repeated(depth) + inner + closing.repeated(depth);
            return collection ? QStringLiteral("a IN ") + opening.repeated(depth) + QStringLiteral("1") + closing.repeated(depth)
                 : cast       ? QStringLiteral("a == ") + core
                              : core;
        };
        QString reason;
        QVERIFY(!Predicate::tryParse(nested(100000), {}, &reason));
        QVERIFY2(reason.contains(QStringLiteral("the text nests deeper than 512 levels")), qPrintable(reason));
        // Casts of casts are no predicate, but they are refused for what they are.
        if (cast)
            return;
        // One level too many for a predicate, though not for the text.
        if (!opening.startsWith(QLatin1Char('('))) {
            QVERIFY(!Predicate::tryParse(nested(Predicate::MaximumNestingDepth), {}, &reason));
            QVERIFY2(reason.contains(QStringLiteral("the predicate nests deeper than 256 levels")), qPrintable(reason));
        }
        const int depth = Predicate::MaximumNestingDepth - 1;
        const Predicate deepest = Predicate::parse(nested(depth));
        QCOMPARE(Predicate::parse(deepest.predicateFormat()), deepest);
        // Only an odd number of negations turns "a == 1" true for a of 2.
        const bool negations = opening == QStringLiteral("NOT ");
        QCOMPARE(deepest.evaluate(store::VariantMapSource({{QStringLiteral("a"), 2}})), negations && depth % 2 == 1);
    }

    void predicatesBuiltInCodeNestNoDeeperThanTheCap()
    {
        Predicate predicate = Predicate::comparison(Expression::keyPath(QStringLiteral("a")), Expression::constant(1), ComparisonOperator::EqualTo);
        for (int depth = 1; depth < Predicate::MaximumNestingDepth; ++depth)
            predicate = Predicate::negation(predicate);
        // 255 negations of a false comparison.
        QVERIFY(predicate.evaluate(store::VariantMapSource({{QStringLiteral("a"), 2}})));
        QVERIFY_THROWS_EXCEPTION(foundation::Exception, Predicate::conjunction({predicate}));

        QVariant list = 1;
        for (int depth = 0; depth < Predicate::MaximumNestingDepth; ++depth)
            list = QVariantList{list};
        QVERIFY_THROWS_EXCEPTION(foundation::Exception, Predicate::comparison(Expression::keyPath(QStringLiteral("a")), Expression::constant(list),
                                                                              ComparisonOperator::In));
    }

    void argumentsInsideQuotesStayText()
    {
        const Predicate predicate = Predicate::parse(QStringLiteral("title == '%@' AND pages == %d"), {7});
        QCOMPARE(predicate.subpredicates().at(0).rightExpression().constantValue().toString(), QStringLiteral("%@"));
        QCOMPARE(predicate.subpredicates().at(1).rightExpression().constantValue().toLongLong(), 7);
    }

    void evaluatesInMemory_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QVariantList>("arguments");
        QTest::addColumn<bool>("expected");
        QTest::newRow("case-sensitive equal") << "name == 'Berlin'" << QVariantList{} << true;
        QTest::newRow("case differs") << "name == 'berlin'" << QVariantList{} << false;
        QTest::newRow("folded begins") << "name BEGINSWITH[cd] 'BER'" << QVariantList{} << true;
        QTest::newRow("diacritics folded") << "city CONTAINS[cd] 'zurich'" << QVariantList{} << true;
        QTest::newRow("diacritics kept") << "city CONTAINS[c] 'zurich'" << QVariantList{} << false;
        QTest::newRow("contains empty is false") << "name CONTAINS ''" << QVariantList{} << false;
        QTest::newRow("flag equals NO") << "deleted == NO" << QVariantList{} << true;
        QTest::newRow("flag equals 0") << "deleted == 0" << QVariantList{} << true;
        QTest::newRow("nil equals nil") << "missing == %@" << QVariantList{QVariant()} << true;
        QTest::newRow("nil is not less") << "missing < 5" << QVariantList{} << false;
        QTest::newRow("not nil less") << "NOT missing < 5" << QVariantList{} << true;
        QTest::newRow("nil differs from text") << "missing != 'x'" << QVariantList{} << true;
        QTest::newRow("int and real") << "count == 3.0" << QVariantList{} << true;
        QTest::newRow("dates") << "when >= %@" << QVariantList{QDateTime(QDate(2009, 5, 3), QTime(0, 0), Qt::UTC)} << true;
        QTest::newRow("in list") << "count IN {1, 2, 3}" << QVariantList{} << true;
        QTest::newRow("in empty list") << "count IN {}" << QVariantList{} << false;
        QTest::newRow("nested key") << "place.name == 'Rome'" << QVariantList{} << true;
        QTest::newRow("text against number") << "name == 5" << QVariantList{} << false;
        QTest::newRow("like") << "name LIKE 'B*n'" << QVariantList{} << true;
        QTest::newRow("between") << "count BETWEEN {3, 4}" << QVariantList{} << true;
    }

    void evaluatesInMemory()
    {
        QFETCH(QString, text);
        QFETCH(QVariantList, arguments);
        QFETCH(bool, expected);
        const store::VariantMapSource source({{QStringLiteral("name"), QStringLiteral("Berlin")},
                                              {QStringLiteral("city"), QStringLiteral("Zürich")},
                                              {QStringLiteral("deleted"), false},
                                              {QStringLiteral("count"), 3},
                                              {QStringLiteral("when"), QDateTime(QDate(2009, 5, 3), QTime(12, 0), Qt::UTC)},
                                              {QStringLiteral("place"), QVariantMap{{QStringLiteral("name"), QStringLiteral("Rome")}}}});
        QCOMPARE(Predicate::parse(text, arguments).evaluate(source), expected);
    }

    void customPredicatesEvaluateButDoNotPrintAsSyntax()
    {
        const Predicate custom = Predicate::custom([](const store::KeyValueSource& s) { return s.valueForKeyPath(QStringLiteral("n")).toInt() > 1; },
                                                   QStringLiteral("HiddenApplicationPredicate"));
        QVERIFY(custom.evaluate(store::VariantMapSource({{QStringLiteral("n"), 2}})));
        QVERIFY(!custom.evaluate(store::VariantMapSource({{QStringLiteral("n"), 1}})));
        QCOMPARE(custom.predicateFormat(), QStringLiteral("HiddenApplicationPredicate"));
    }

    void treesBuiltInCodeEqualParsedOnes()
    {
        const Predicate built = Predicate::conjunction(
            {Predicate::comparison(Expression::keyPath(QStringLiteral("Page")), Expression::constant(QStringLiteral("x")), ComparisonOperator::Contains),
             Predicate::negation(Predicate::comparison(Expression::self(), Expression::constant(QVariant()), ComparisonOperator::EqualTo))});
        QCOMPARE(built, Predicate::parse(QStringLiteral("Page CONTAINS 'x' AND NOT SELF == nil")));
        QCOMPARE(int(built.compoundType()), int(CompoundType::And));
    }
};

LORVENDALE_TEST_CORE_MAIN(PredicateTest)
#include "tst_predicate.moc"
