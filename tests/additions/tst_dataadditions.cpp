#include "support/TestEnvironment.h"

#include "Core/additions/ArraySorting.h"
#include "Core/additions/CollectionAdditions.h"
#include "Core/additions/DataBase64.h"
#include "Core/additions/DataMD5.h"
#include "Core/additions/DataSearching.h"
#include "Core/additions/DeepCopying.h"
#include "Core/additions/PersonNameFormatter.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QSet>
#include <QtTest>

using foundation::Range;

Q_DECLARE_METATYPE(foundation::Range)

class DataAdditionsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rangeOfData_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QByteArray>("pattern");
        QTest::addColumn<bool>("forward");
        QTest::addColumn<Range>("range");
        QTest::addColumn<Range>("expected");

        const QByteArray twice("xxABxxAB");
        QTest::newRow("forward finds the first") << twice << QByteArray("AB") << true << Range{0, 8} << Range{2, 2};
        QTest::newRow("backward finds the last") << twice << QByteArray("AB") << false << Range{0, 8} << Range{6, 2};
        QTest::newRow("match may end at the range's end") << twice << QByteArray("AB") << false << Range{0, 4} << Range{2, 2};
        QTest::newRow("match ending past the range") << twice << QByteArray("AB") << true << Range{0, 3} << Range::notFound();
        QTest::newRow("match starting before the range") << twice << QByteArray("AB") << true << Range{3, 4} << Range::notFound();
        QTest::newRow("inside a later range") << twice << QByteArray("AB") << true << Range{3, 5} << Range{6, 2};
        QTest::newRow("pattern longer than range") << twice << QByteArray("xxABxxABx") << true << Range{0, 8} << Range::notFound();
        QTest::newRow("absent pattern") << twice << QByteArray("BA") << true << Range{0, 8} << Range::notFound();
        QTest::newRow("empty pattern forward") << twice << QByteArray() << true << Range{1, 5} << Range{1, 0};
        QTest::newRow("empty pattern backward") << twice << QByteArray() << false << Range{1, 5} << Range{6, 0};
        QTest::newRow("empty data") << QByteArray() << QByteArray("A") << true << Range{0, 0} << Range::notFound();
        QTest::newRow("range past the data is clipped") << twice << QByteArray("AB") << false << Range{4, 100} << Range{6, 2};
        QTest::newRow("range wholly past the data") << twice << QByteArray("AB") << true << Range{20, 4} << Range::notFound();
        QTest::newRow("bytes with zeros") << QByteArray("\0\0\1\0", 4) << QByteArray("\1\0", 2) << true << Range{0, 4} << Range{2, 2};
    }

    void rangeOfData()
    {
        QFETCH(QByteArray, data);
        QFETCH(QByteArray, pattern);
        QFETCH(bool, forward);
        QFETCH(Range, range);
        QFETCH(Range, expected);
        const Range found = DataSearching::rangeOfData(data, pattern, forward, range);
        QCOMPARE(found.location, expected.location);
        QCOMPARE(found.length, expected.length);
    }

    void sortingAppliesTheOrderToParallelArrays()
    {
        QList<int> keys{3, 1, 2};
        QStringList names{QStringLiteral("c"), QStringLiteral("a"), QStringLiteral("b")};
        QVERIFY(ArraySorting::sortAndApplyOrderToArray(keys, names));
        QCOMPARE(keys, (QList<int>{1, 2, 3}));
        QCOMPARE(names, (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));

        QVERIFY(ArraySorting::sortAndApplyOrderToArray(keys, names, false));
        QCOMPARE(keys, (QList<int>{3, 2, 1}));
        QCOMPARE(names, (QStringList{QStringLiteral("c"), QStringLiteral("b"), QStringLiteral("a")}));
    }

    void sortingSeveralArraysOfOtherTypes()
    {
        QList<double> counts{5.0, 1.0, 3.0, 1.0};
        QStringList names{QStringLiteral("e"), QStringLiteral("a"), QStringLiteral("c"), QStringLiteral("b")};
        QList<int> types{50, 10, 30, 11};
        QVERIFY(ArraySorting::sortAndApplyOrderToArrays(counts, true, names, types));
        QCOMPARE(counts, (QList<double>{1.0, 1.0, 3.0, 5.0}));
        QCOMPARE(names, (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("e")}));
        QCOMPARE(types, (QList<int>{10, 11, 30, 50}));
    }

    void sortingUnequalArraysChangesNothing()
    {
        QList<int> keys{3, 1, 2};
        QStringList names{QStringLiteral("c"), QStringLiteral("a")};
        QList<int> third{7, 8, 9};
        QTest::ignoreMessage(QtWarningMsg, "arrays are not equal sized");
        QVERIFY(!ArraySorting::sortAndApplyOrderToArrays(keys, true, third, names));
        QCOMPARE(keys, (QList<int>{3, 1, 2}));
        QCOMPARE(third, (QList<int>{7, 8, 9}));
        QCOMPARE(names.size(), 2);
    }

    void reversingAndIndexSets()
    {
        QCOMPARE(ArrayReversing::reversedArray(QList<int>{1, 2, 3}), (QList<int>{3, 2, 1}));
        QCOMPARE(ArrayReversing::reversedArray(QList<int>{}), QList<int>{});
        const QSet<qsizetype> indexes{9, 0, 4, 2};
        QCOMPARE(IndexSetAdditions::sortedIndexArray(indexes), (QList<qint32>{0, 2, 4, 9}));
        QCOMPARE(IndexSetAdditions::sortedIndexArray(QSet<int>{}), QList<qint32>{});
    }

    void base64Encoding_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<int>("lineLength");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty") << QByteArray() << 0 << QString();
        QTest::newRow("one byte") << QByteArray("a") << 0 << QStringLiteral("YQ==");
        QTest::newRow("two bytes") << QByteArray("ab") << 0 << QStringLiteral("YWI=");
        QTest::newRow("three bytes") << QByteArray("abc") << 0 << QStringLiteral("YWJj");
        QTest::newRow("high bytes") << QByteArray("\xff\xfe\xfd") << 0 << QStringLiteral("//79");
        QTest::newRow("line 4 breaks after every group") << QByteArray("abcdef") << 4 << QStringLiteral("YWJj\nZGVm\n");
        QTest::newRow("line 5 breaks between groups only") << QByteArray("abcdefghi") << 5 << QStringLiteral("YWJjZGVm\nZ2hp");
        QTest::newRow("line 8 exact") << QByteArray("abcdefghi") << 8 << QStringLiteral("YWJjZGVm\nZ2hp");
        QTest::newRow("padded group counts too") << QByteArray("abcd") << 4 << QStringLiteral("YWJj\nZA==\n");
    }

    void base64Encoding()
    {
        QFETCH(QByteArray, data);
        QFETCH(int, lineLength);
        QFETCH(QString, expected);
        QCOMPARE(DataBase64::base64EncodingWithLineLength(data, lineLength), expected);
        if (lineLength == 0)
            QCOMPARE(DataBase64::base64Encoding(data), expected);
    }

    void base64Decoding_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("null") << QString() << QByteArray();
        QTest::newRow("whole groups") << QStringLiteral("YWJj") << QByteArray("abc");
        QTest::newRow("one byte padded") << QStringLiteral("YQ==") << QByteArray("a");
        QTest::newRow("two bytes padded") << QStringLiteral("YWI=") << QByteArray("ab");
        QTest::newRow("single character before pad") << QStringLiteral("YWJjY=") << QByteArray("abc`");
        QTest::newRow("foreign characters skipped") << QStringLiteral(" YW\r\nJ*j\t") << QByteArray("abc");
        QTest::newRow("non-ASCII skipped") << QStringLiteral("YW\u00e4Jj") << QByteArray("abc");
        QTest::newRow("stops at the first pad") << QStringLiteral("YWJj=ZGVm") << QByteArray("abc");
        QTest::newRow("unfinished group without pad") << QStringLiteral("YWJjZG") << QByteArray("abc");
        QTest::newRow("lines as encoded") << QStringLiteral("YWJj\nZGVm\n") << QByteArray("abcdef");
    }

    void base64Decoding()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, expected);
        QCOMPARE(DataBase64::dataWithBase64EncodedString(text), expected);
    }

    void base64RoundTripsEveryLength()
    {
        QRandomGenerator random(1234);
        for (int size = 0; size < 64; ++size) {
            QByteArray data(size, Qt::Uninitialized);
            for (char& byte : data)
                byte = char(random.bounded(256));
            QCOMPARE(DataBase64::dataWithBase64EncodedString(DataBase64::base64EncodingWithLineLength(data, 8)), data);
            QCOMPARE(DataBase64::base64Encoding(data), QString::fromLatin1(data.toBase64()));
        }
    }

    void md5_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("digest");
        QTest::newRow("empty") << QByteArray() << QStringLiteral("D41D8CD98F00B204E9800998ECF8427E");
        QTest::newRow("abc") << QByteArray("abc") << QStringLiteral("900150983CD24FB0D6963F7D28E17F72");
        QTest::newRow("sentence") << QByteArray("The quick brown fox jumps over the lazy dog")
                                  << QStringLiteral("9E107D9D372BB6826BD81D3542A419D6");
        QTest::newRow("binary") << QByteArray("\0\xff", 2) << QStringLiteral("D07D34EFAC6328007AD67C7E0A985E00");
    }

    void md5()
    {
        QFETCH(QByteArray, data);
        QFETCH(QString, digest);
        QCOMPARE(DataMD5::md5(data), digest);
    }

    void deepCopiesShareNoContainers()
    {
        const QVariantMap original{
            {QStringLiteral("list"), QVariantList{1, QVariantMap{{QStringLiteral("inner"), QStringLiteral("a")}}}},
            {QStringLiteral("hash"), QVariantHash{{QStringLiteral("n"), 2}}},
            {QStringLiteral("text"), QStringLiteral("t")},
        };
        QVariant copy = DeepCopying::deepMutableCopy(original);
        QCOMPARE(copy, QVariant(original));
        QCOMPARE(copy.toMap().value(QStringLiteral("hash")).typeId(), int(QMetaType::QVariantHash));

        QVariantMap changed = copy.toMap();
        QVariantList list = changed[QStringLiteral("list")].toList();
        QVariantMap inner = list[1].toMap();
        inner[QStringLiteral("inner")] = QStringLiteral("changed");
        list[1] = inner;
        changed[QStringLiteral("list")] = list;
        QCOMPARE(original.value(QStringLiteral("list")).toList().at(1).toMap().value(QStringLiteral("inner")).toString(), QStringLiteral("a"));

        QCOMPARE(DeepCopying::deepMutableCopy(42), QVariant(42));
        QVERIFY(!DeepCopying::deepMutableCopy(QVariant()).isValid());
    }

    void personNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("formatted");
        QTest::newRow("family name first") << QStringLiteral("Doe, John") << QStringLiteral("John Doe");
        QTest::newRow("no comma unchanged") << QStringLiteral("John Doe") << QStringLiteral("John Doe");
        QTest::newRow("no comma keeps blanks") << QStringLiteral(" John ") << QStringLiteral(" John ");
        QTest::newRow("blanks around parts") << QStringLiteral("  Doe ,\tJohn Paul  ") << QStringLiteral("John Paul Doe");
        QTest::newRow("further commas become blanks") << QStringLiteral("Doe, John, Jr.") << QStringLiteral("John  Jr. Doe");
        QTest::newRow("empty") << QString() << QString();
    }

    void personNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, formatted);
        QCOMPARE(PersonNameFormatter::formatPersonName(name), formatted);
    }
};

LORVENDALE_TEST_CORE_MAIN(DataAdditionsTest)
#include "tst_dataadditions.moc"
