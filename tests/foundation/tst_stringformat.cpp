#include "support/TestEnvironment.h"

#include "platform/foundation/Error.h"
#include "platform/foundation/StringFormat.h"

#include <QApplication>
#include <QDateTime>
#include <QTimeZone>
#include <QtTest>

using foundation::format;
using foundation::formatString;

namespace {
struct Named {
    QString description() const { return QStringLiteral("<Named>"); }
};
} // namespace

class StringFormatTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void placeholders_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QVariantList>("arguments");
        QTest::addColumn<QString>("expected");

        const QVariantList none;
        QTest::newRow("plain text") << "no placeholders" << none << "no placeholders";
        QTest::newRow("object") << "the date %@ is before %@" << QVariantList{QStringLiteral("a"), QStringLiteral("b")} << "the date a is before b";
        QTest::newRow("mixed") << "%d) %@ at %.2f%%" << QVariantList{3, QStringLiteral("x"), 0.5} << "3) x at 0.50%";
        QTest::newRow("width and flags") << "[%5d|%-4d|%05.1f|%x|%X]" << QVariantList{42, 7, 3.14159, 255, 255} << "[   42|7   |003.1|ff|FF]";
        QTest::newRow("length modifiers") << "%ld %lld %lu %hd %qd" << QVariantList{1, -2, 3u, 4, 5} << "1 -2 3 4 5";
        QTest::newRow("positional") << "%2$@ %1$@" << QVariantList{QStringLiteral("world"), QStringLiteral("hello")} << "hello world";
        QTest::newRow("star width") << "[%*d]" << QVariantList{4, 9} << "[   9]";
        QTest::newRow("nil object") << "value %@" << QVariantList{QVariant()} << "value (null)";
        QTest::newRow("missing argument") << "%@ and %d" << QVariantList{} << "(null) and 0";
        QTest::newRow("c string") << "%s!" << QVariantList{QStringLiteral("yes")} << "yes!";
        QTest::newRow("object with width") << "[%-6@]" << QVariantList{QStringLiteral("ab")} << "[ab    ]";
        QTest::newRow("unknown conversion stays") << "100%k done" << QVariantList{} << "100%k done";
        QTest::newRow("trailing percent") << "50%" << QVariantList{} << "50%";
        QTest::newRow("number as object") << "%@ items" << QVariantList{12} << "12 items";
        QTest::newRow("boolean as object") << "%@" << QVariantList{true} << "1";
        QTest::newRow("list as object") << "%@" << QVariantList{QVariantList{1, QStringLiteral("two")}} << "(\n    1,\n    two\n)";
        QTest::newRow("map as object") << "%@" << QVariantList{QVariantMap{{QStringLiteral("k"), 1}}} << "{\n    k = 1;\n}";
        QTest::newRow("date as object") << "%@" << QVariantList{QDateTime(QDate(2009, 1, 1), QTime(0, 0), QTimeZone::utc())}
                                        << "2009-01-01 00:00:00 +0000";
    }

    void placeholders()
    {
        QFETCH(QString, format);
        QFETCH(QVariantList, arguments);
        QFETCH(QString, expected);
        QCOMPARE(formatString(format, arguments), expected);
    }

    void cppArgumentsTravelAsTheirDescription()
    {
        const Named named;
        const Named* none = nullptr;
        const std::optional<int> absent;
        QCOMPARE(format(QStringLiteral("%@ %@ %@ %@"), named, &named, none, absent), QStringLiteral("<Named> <Named> (null) (null)"));
        QCOMPARE(format(QStringLiteral("%d of %u, %.1f, %s"), qint64(-5), 10u, 2.26f, "text"), QStringLiteral("-5 of 10, 2.3, text"));
        const foundation::Error error(QStringLiteral("Lorvendale"), 4);
        QVERIFY(format(QStringLiteral("%@"), QVariant::fromValue(error)).startsWith(QStringLiteral("Error Domain=Lorvendale Code=4")));
    }

    void numbersIgnoreTheUserLocale()
    {
        const QLocale previous;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(formatString(QStringLiteral("%.1f"), {1.5}), QStringLiteral("1.5"));
        QLocale::setDefault(previous);
    }
};

LORVENDALE_TEST_MAIN(StringFormatTest)
#include "tst_stringformat.moc"
