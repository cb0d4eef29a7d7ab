#include "support/TestEnvironment.h"

#include "MacOS/exchange/archive/ArchiveFormats.h"
#include "MacOS/exchange/archive/ArchivePackage.h"

#include <QTimeZone>
#include <QtTest>

#include <cstdlib>
#include <ctime>

// Archive values read the same on every machine: whatever the time zone and the language.
class ArchiveFormatsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void dayFolderNamesIgnoreTheMachinesTimeZone_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::newRow("UTC") << QByteArray("UTC");
        QTest::newRow("far west") << QByteArray("Pacific/Honolulu");
        QTest::newRow("far east") << QByteArray("Pacific/Kiritimati");
    }
    void dayFolderNamesIgnoreTheMachinesTimeZone()
    {
        QFETCH(QByteArray, zone);
        const QByteArray before = qgetenv("TZ");
        qputenv("TZ", zone);
        tzset();
        const QDateTime lastDay(QDate(2010, 12, 31), QTime(0, 0), Qt::UTC);
        QCOMPARE(ArchivePackage::dayFolderName(lastDay), QStringLiteral("2010.12.31"));
        QCOMPARE(ArchivePackage::dayOfFolderName(QStringLiteral("2010.12.31")), lastDay);
        QCOMPARE(ArchiveFormats::stringFromDate(QDateTime(QDate(2011, 4, 5), QTime(21, 5, 30, 750), Qt::UTC)), QStringLiteral("2011.04.05 21:05:30"));
        if (before.isNull())
            qunsetenv("TZ");
        else
            qputenv("TZ", before);
        tzset();
    }

    void folderNamesAndDatesParseStrictly_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("isDay");
        QTest::addColumn<bool>("isDate");
        QTest::newRow("day") << QStringLiteral("2011.04.05") << true << false;
        QTest::newRow("single digits") << QStringLiteral("2011.4.5") << true << false;
        QTest::newRow("30 February") << QStringLiteral("2011.02.30") << false << false;
        QTest::newRow("29 February of a leap year") << QStringLiteral("2012.02.29") << true << false;
        QTest::newRow("word") << QStringLiteral("notes") << false << false;
        QTest::newRow("trailing text") << QStringLiteral("2011.04.05.bak") << false << false;
        QTest::newRow("other separators") << QStringLiteral("2011-04-05") << false << false;
        QTest::newRow("empty") << QString() << false << false;
        QTest::newRow("date and time") << QStringLiteral("2011.04.05 21:05:30") << false << true;
        QTest::newRow("hour 24") << QStringLiteral("2011.04.05 24:00:00") << false << false;
        QTest::newRow("no seconds") << QStringLiteral("2011.04.05 21:05") << false << false;
        QTest::newRow("fractions") << QStringLiteral("2011.04.05 21:05:30.5") << false << false;
        QTest::newRow("other calendar order") << QStringLiteral("05.04.2011 21:05:30") << false << false;
    }
    void folderNamesAndDatesParseStrictly()
    {
        QFETCH(QString, text);
        QFETCH(bool, isDay);
        QFETCH(bool, isDate);
        QCOMPARE(ArchivePackage::dayOfFolderName(text).has_value(), isDay);
        QCOMPARE(ArchiveFormats::dateFromString(text).has_value(), isDate);
        if (isDate)
            QCOMPARE(ArchiveFormats::stringFromDate(*ArchiveFormats::dateFromString(text)), text);
    }

    void integersRoundTiesToEven_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("215.5") << 215.5 << QStringLiteral("216");
        QTest::newRow("214.5") << 214.5 << QStringLiteral("214");
        QTest::newRow("-0.5") << -0.5 << QStringLiteral("0");
        QTest::newRow("1234567") << 1234567.0 << QStringLiteral("1234567");
        QTest::newRow("not a number") << std::nan("") << QStringLiteral("0");
    }
    void integersRoundTiesToEven()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(ArchiveFormats::stringFromInteger(value), text);
    }

    void lenientIntegersNeverFail_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value");
        QTest::newRow("digits") << QStringLiteral("7") << 7;
        QTest::newRow("blanks and sign") << QStringLiteral("  -2") << -2;
        QTest::newRow("plus") << QStringLiteral("+3") << 3;
        QTest::newRow("letters") << QStringLiteral("good") << 0;
        QTest::newRow("leading digits") << QStringLiteral("12abc") << 12;
        QTest::newRow("empty") << QString() << 0;
        QTest::newRow("too large") << QStringLiteral("99999999999999999999") << 2147483647;
        QTest::newRow("too small") << QStringLiteral("-99999999999999999999") << -2147483647 - 1;
    }
    void lenientIntegersNeverFail()
    {
        QFETCH(QString, text);
        QFETCH(int, value);
        QCOMPARE(ArchiveFormats::lenientIntegerValue(text), value);
    }

    void namesFromOutsideBecomeSafeParts_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("globalID");
        QTest::addColumn<QString>("extension");
        QTest::newRow("picture") << QStringLiteral("6F1C2A9E-0B1D.jpeg") << QStringLiteral("6F1C2A9E-0B1D") << QStringLiteral("jpeg");
        QTest::newRow("no extension") << QStringLiteral("ABC") << QStringLiteral("ABC") << QString();
        QTest::newRow("hidden") << QStringLiteral(".DS_Store") << QString() << QString();
        QTest::newRow("stray") << QStringLiteral("x.tmp") << QStringLiteral("x") << QStringLiteral("tmp");
        QTest::newRow("blank in extension") << QStringLiteral("a.j pg") << QStringLiteral("a") << QString();
        QTest::newRow("long extension") << QStringLiteral("a.abcdefghijklmnopq") << QStringLiteral("a") << QString();
        QTest::newRow("non-ASCII extension") << QStringLiteral("a.jpé") << QStringLiteral("a") << QString();
    }
    void namesFromOutsideBecomeSafeParts()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, globalID);
        QFETCH(QString, extension);
        QCOMPARE(ArchivePackage::globalIDOfFileName(fileName), globalID);
        QCOMPARE(ArchivePackage::safeExtensionOfFileName(fileName), extension);
    }

    void globalIDsAreFreshAndPlain()
    {
        const QString first = ArchivePackage::newGlobalID();
        QVERIFY(first != ArchivePackage::newGlobalID());
        QVERIFY(QRegularExpression(QStringLiteral("^[A-Z0-9-]+$")).match(first).hasMatch());
    }
    void temperaturesKeepOneToThreeFractionDigits_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 12.0 << "12.0";
        QTest::newRow("rounded to three digits") << 12.3456 << "12.346";
        QTest::newRow("below zero") << -3.5 << "-3.5";
        QTest::newRow("zero") << 0.0 << "0.0";
        QTest::newRow("just below zero") << -0.0001 << "0.0";
    }
    void temperaturesKeepOneToThreeFractionDigits()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(ArchiveFormats::stringFromTemperature(value), text);
        QCOMPARE(ArchiveFormats::temperatureFromString(text), std::optional<double>(text.toDouble()));
    }

    void archivedNumbersAndFlagsRead_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<qint64>>("integer");
        QTest::addColumn<std::optional<double>>("temperature");
        QTest::addColumn<bool>("flag");
        using Integer = std::optional<qint64>;
        using Degrees = std::optional<double>;
        QTest::newRow("YES") << "YES" << Integer() << Degrees() << true;
        QTest::newRow("NO") << "NO" << Integer() << Degrees() << false;
        QTest::newRow("lower-case no") << "no" << Integer() << Degrees() << false;
        QTest::newRow("blank, sign and zeros before y") << " +0y" << Integer() << Degrees() << true;
        QTest::newRow("true") << "true" << Integer() << Degrees() << true;
        QTest::newRow("digits") << "215" << Integer(215) << Degrees(215) << true;
        QTest::newRow("zero") << "0" << Integer(0) << Degrees(0) << false;
        QTest::newRow("negative") << "-7" << Integer(-7) << Degrees(-7) << true;
        QTest::newRow("fraction rounds to even") << "214.5" << Integer(214) << Degrees(214.5) << true;
        QTest::newRow("decimal comma") << "12,5" << Integer() << Degrees(12.5) << true;
        QTest::newRow("grouped") << "1,000,000" << Integer() << Degrees() << true;
        QTest::newRow("letters") << "warm" << Integer() << Degrees() << false;
        QTest::newRow("empty") << "" << Integer() << Degrees() << false;
        QTest::newRow("exponent") << "1e3" << Integer() << Degrees() << true;
        QTest::newRow("too many digits") << "12345678901234567890" << Integer() << Degrees() << true;
    }
    void archivedNumbersAndFlagsRead()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<qint64>, integer);
        QFETCH(std::optional<double>, temperature);
        QFETCH(bool, flag);
        QCOMPARE(ArchiveFormats::integerFromString(text), integer);
        QCOMPARE(ArchiveFormats::temperatureFromString(text), temperature);
        QCOMPARE(ArchiveFormats::flagValue(text), flag);
    }
};

LORVENDALE_TEST_CORE_MAIN(ArchiveFormatsTest)
#include "tst_archiveformats.moc"
