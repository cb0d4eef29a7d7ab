#include "support/TestEnvironment.h"

#include "platform/foundation/PropertyList.h"
#include "platform/foundation/PropertyListFile.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTimeZone>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>

using namespace foundation;

class PropertyListTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void xmlReadsBackWhatItWrote()
    {
        const QVariantMap value{
            {QStringLiteral("text"), QStringLiteral("Grüße <&> \"quoted\"")},
            {QStringLiteral("empty text"), QString(QLatin1String(""))},
            {QStringLiteral("integer"), qint64(-9000000000)},
            {QStringLiteral("real"), 0.1},
            {QStringLiteral("yes"), true},
            {QStringLiteral("no"), false},
            {QStringLiteral("date"), QDateTime(QDate(2012, 2, 29), QTime(23, 59, 58), QTimeZone::utc())},
            {QStringLiteral("data"), QByteArray("\x00\x01\xff", 3)},
            {QStringLiteral("list"), QVariantList{qint64(1), QVariantList{}, QVariantMap{{QStringLiteral("k"), QStringLiteral("v")}}}},
            {QStringLiteral("map"), QVariantMap{}},
        };
        QString why;
        const std::optional<QVariant> read = PropertyList::read(PropertyList::writeXml(value), &why);
        QVERIFY2(read, qPrintable(why));
        QCOMPARE(read->toMap(), value);
    }

    void binaryFixtureReads()
    {
        QString why;
        const std::optional<QVariant> read = PropertyList::readFile(QStringLiteral(FIXTURES_DIR "/plist/sample.bplist"), &why);
        QVERIFY2(read, qPrintable(why));
        const QVariantMap map = read->toMap();
        QCOMPARE(map.value(QStringLiteral("Name")).toString(), QStringLiteral("Lorvendale"));
        QCOMPARE(map.value(QStringLiteral("Unicode")).toString(), QStringLiteral("Tagebuch über Grüße – 日記"));
        QCOMPARE(map.value(QStringLiteral("Small")).toLongLong(), 7);
        QCOMPARE(map.value(QStringLiteral("Large")).toLongLong(), 5000000000LL);
        QCOMPARE(map.value(QStringLiteral("Negative")).toLongLong(), -42);
        QCOMPARE(map.value(QStringLiteral("Ratio")).toDouble(), 0.25);
        QCOMPARE(map.value(QStringLiteral("Enabled")), QVariant(true));
        QCOMPARE(map.value(QStringLiteral("Disabled")), QVariant(false));
        QCOMPARE(map.value(QStringLiteral("When")).toDateTime(), QDateTime(QDate(2009, 1, 1), QTime(12, 30), QTimeZone::utc()));
        QCOMPARE(map.value(QStringLiteral("Bytes")).toByteArray(), QByteArray("\x00\x01\x02\xfe\xff", 5));
        QCOMPARE(map.value(QStringLiteral("Long")).toString(), QString(40, QLatin1Char('x')));
        const QVariantList list = map.value(QStringLiteral("List")).toList();
        QCOMPARE(list.size(), 3);
        QCOMPARE(list.at(2).toList().at(1).toMap().value(QStringLiteral("deep")).toString(), QStringLiteral("yes"));
        QVERIFY(map.value(QStringLiteral("Empty")).toMap().isEmpty());
    }

    void damagedInputIsRefused_data()
    {
        QTest::addColumn<QByteArray>("data");
        QByteArray binary;
        {
            QFile file(QStringLiteral(FIXTURES_DIR "/plist/sample.bplist"));
            QVERIFY(file.open(QIODevice::ReadOnly));
            binary = file.readAll();
        }
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("not xml") << QByteArray("hello");
        QTest::newRow("unclosed dict") << QByteArray("<plist><dict><key>a</key><string>b</string></plist>");
        QTest::newRow("key without value") << QByteArray("<plist><dict><key>a</key></dict></plist>");
        QTest::newRow("bad integer") << QByteArray("<plist><integer>12x</integer></plist>");
        QTest::newRow("unknown element") << QByteArray("<plist><blob/></plist>");
        QTest::newRow("truncated binary") << binary.left(binary.size() / 2);
        QByteArray badOffsets = binary;
        for (int i = 0; i < 8; ++i)
            badOffsets[badOffsets.size() - 8 + i] = char(0xff);
        QTest::newRow("offset table beyond the end") << badOffsets;
        QByteArray badTop = binary;
        badTop[badTop.size() - 9] = char(0x7f);
        QTest::newRow("top object out of range") << badTop;
        QByteArray deep;
        for (int i = 0; i < 2000; ++i)
            deep += "<array>";
        QTest::newRow("nested too deeply") << QByteArray("<plist>" + deep);
    }

    void damagedInputIsRefused()
    {
        QFETCH(QByteArray, data);
        QString why;
        QVERIFY(!PropertyList::read(data, &why));
        QVERIFY(!why.isEmpty());
    }

    void binaryCycleIsRefused()
    {
        // An array whose only member is itself.
        QByteArray data("bplist00");
        data += char(0xA1);
        data += char(0x00); // refers to object 0: itself
        const int offsetTable = data.size();
        data += char(0x08);
        QByteArray trailer(32, '\0');
        trailer[6] = 1;
        trailer[7] = 1;
        trailer[15] = 1;                 // one object
        trailer[23] = 0;                 // top object 0
        trailer[31] = char(offsetTable); // offset table position
        data += trailer;
        QString why;
        QVERIFY(!PropertyList::readBinary(data, &why));
        QVERIFY2(why.contains(QStringLiteral("cycle")), qPrintable(why));
    }

    void sharedFileMergesWritesOfTwoOwners()
    {
        const QString path = QDir::tempPath() + QStringLiteral("/shared.plist");
        PropertyListFile first(path);
        PropertyListFile second(path);
        first.setValue(QStringLiteral("a"), 1);
        QVERIFY(first.synchronize());
        second.setValue(QStringLiteral("b"), 2);
        QVERIFY(second.synchronize());
        QVERIFY(first.synchronize());
        QCOMPARE(first.value(QStringLiteral("a")).toLongLong(), 1);
        QCOMPARE(first.value(QStringLiteral("b")).toLongLong(), 2);
        second.remove(QStringLiteral("a"));
        QVERIFY(second.synchronize());
        first.reload();
        QVERIFY(!first.contains(QStringLiteral("a")));
    }

    // The other owner stands in for the other program: its write lands within the time stamp
    // of the file this owner read last.
    void aWriteWithinTheSameTimeStampIsRead()
    {
        const QString path = QDir::tempPath() + QStringLiteral("/same-stamp.plist");
        PropertyListFile reader(path);
        PropertyListFile writer(path);
        writer.setValue(QStringLiteral("usage"), QStringLiteral("never"));
        QVERIFY(writer.synchronize());
        QCOMPARE(reader.value(QStringLiteral("usage")).toString(), QStringLiteral("never"));
        struct stat read {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &read), 0);

        writer.setValue(QStringLiteral("usage"), QStringLiteral("alway"));
        QVERIFY(writer.synchronize());
        const timespec times[2] = {read.st_atim, read.st_mtim};
        QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);

        QVERIFY(reader.synchronize());
        QCOMPARE(reader.value(QStringLiteral("usage")).toString(), QStringLiteral("alway"));
    }

    void damagedSettingsFileIsKeptAside()
    {
        const QString path = QDir::tempPath() + QStringLiteral("/damaged.plist");
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("<plist><dict><key>lost");
        }
        PropertyListFile settings(path);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("cannot be read")));
        QVERIFY(!settings.value(QStringLiteral("x")).isValid());
        settings.setValue(QStringLiteral("x"), QStringLiteral("kept"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("moved to")));
        QVERIFY(settings.synchronize());
        const QStringList aside = QDir(QDir::tempPath()).entryList({QStringLiteral("damaged.plist.damaged-*")});
        QCOMPARE(aside.size(), 1);
        QCOMPARE(PropertyListFile(path).value(QStringLiteral("x")).toString(), QStringLiteral("kept"));
    }
};

LORVENDALE_TEST_MAIN(PropertyListTest)
#include "tst_propertylist.moc"
