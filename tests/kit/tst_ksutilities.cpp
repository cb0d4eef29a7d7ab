#include "support/TestEnvironment.h"

#include "kit/device/KSDevice.h"
#include "kit/geometry/KSGeometryHelper.h"
#include "kit/resources/KSBundlesHelper.h"
#include "kit/values/KSFileSizeTransformer.h"

#include "platform/system/MachineIdentity.h"
#include "platform/system/SystemValues.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>

namespace {

QByteArray bytesOf(auto value)
{
    QByteArray bytes(sizeof value, '\0');
    std::memcpy(bytes.data(), &value, sizeof value);
    return bytes;
}

void writeFile(const QString& path, const QByteArray& contents = "x")
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(contents);
}

} // namespace

class KSUtilitiesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup()
    {
        KSDevice::setSystemValueReader({});
        KSBundlesHelper::removeAllBundles();
    }

    void fileSizeTexts_data()
    {
        QTest::addColumn<quint64>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("nothing") << quint64(0) << QStringLiteral("0 B");
        QTest::newRow("largest byte count") << quint64(999) << QStringLiteral("999 B");
        QTest::newRow("first kilobyte") << quint64(1000) << QStringLiteral("1.0 kB");
        QTest::newRow("kilobytes") << quint64(1500) << QStringLiteral("1.5 kB");
        QTest::newRow("rounded up to the next unit's number") << quint64(999'999) << QStringLiteral("1000.0 kB");
        QTest::newRow("first megabyte") << quint64(1'000'000) << QStringLiteral("1.0 MB");
        QTest::newRow("megabytes") << quint64(1'500'000) << QStringLiteral("1.5 MB");
        QTest::newRow("last below a gigabyte") << quint64(999'000'000) << QStringLiteral("999.0 MB");
        QTest::newRow("first gigabyte") << quint64(1'000'000'000) << QStringLiteral("1.0 GB");
        QTest::newRow("last below a terabyte") << quint64(999'000'000'000) << QStringLiteral("999.0 GB");
        QTest::newRow("first terabyte") << quint64(1'000'000'000'000) << QStringLiteral("1.0 TB");
        QTest::newRow("thousands of terabytes") << quint64(2'500'000'000'000'000) << QStringLiteral("2500.0 TB");
    }

    void fileSizeTexts()
    {
        QFETCH(quint64, bytes);
        QFETCH(QString, text);
        QCOMPARE(KSFileSizeTransformer::bytesToInformationString(bytes), text);
        QCOMPARE(KSFileSizeTransformer().transformedValue(QVariant::fromValue(bytes)).toString(), text);
    }

    void fileSizeTransformerTakesNumbersOnly()
    {
        const KSFileSizeTransformer transformer;
        QCOMPARE(transformer.transformedValue(QVariant()).toString(), QStringLiteral("0 kB"));
        QCOMPARE(transformer.transformedValue(QStringLiteral("1500")).toString(), QStringLiteral("0 kB"));
        QCOMPARE(transformer.transformedValue(1500).toString(), QStringLiteral("1.5 kB"));
        QCOMPARE(transformer.transformedValue(2.5e6).toString(), QStringLiteral("2.5 MB"));
        QVERIFY(!KSFileSizeTransformer::allowsReverseTransformation());
        QCOMPARE(KSFileSizeTransformer::transformedValueClass(), QMetaType::fromType<QString>());
    }

    void geometryTextsReadBack_data()
    {
        QTest::addColumn<QRectF>("rect");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole numbers") << QRectF(1, 2, 30, 40) << QStringLiteral("{{1, 2}, {30, 40}}");
        QTest::newRow("fractions and negatives") << QRectF(-1.5, 0.1, 0.25, 1e-7) << QStringLiteral("{{-1.5, 0.1}, {0.25, 1e-07}}");
    }

    void geometryTextsReadBack()
    {
        QFETCH(QRectF, rect);
        QFETCH(QString, text);
        QCOMPARE(KSGeometryHelper::stringFromRect(rect), text);
        QCOMPARE(KSGeometryHelper::rectFromString(text), rect);
        QCOMPARE(KSGeometryHelper::stringFromPoint(rect.topLeft()), text.mid(1, text.indexOf(QLatin1Char('}'))));
        QCOMPARE(KSGeometryHelper::pointFromString(KSGeometryHelper::stringFromPoint(rect.topLeft())), rect.topLeft());
    }

    void geometryParserReadsMissingNumbersAsZero()
    {
        QCOMPARE(KSGeometryHelper::pointFromString(QStringLiteral("{7}")), QPointF(7, 0));
        QCOMPARE(KSGeometryHelper::pointFromString(QStringLiteral("nonsense")), QPointF(0, 0));
        QCOMPARE(KSGeometryHelper::rectFromString(QStringLiteral("{{1, 2}, {3")), QRectF(1, 2, 3, 0));
    }

    void geometryOfTheKitIsThePlaneGeometry()
    {
        QCOMPARE(KSGeometryHelper::length({3, 4}), 5.0f);
        QCOMPARE(KSGeometryHelper::nearestPointInArray({{0, 0}, {5, 5}, {1, 1}}, {4, 4}), QPointF(5, 5));
        QTest::ignoreMessage(QtInfoMsg, "KSGeometryHelper: No Points for distance measuring specified!");
        QCOMPARE(KSGeometryHelper::nearestPointInArray({}, {4, 4}), QPointF(0, 0));
    }

    void systemValuesAreReadByTheirSize_data()
    {
        QTest::addColumn<QByteArray>("frequency");
        QTest::addColumn<QByteArray>("memory");
        QTest::addColumn<qint64>("megahertz");
        QTest::addColumn<qint64>("megabytes");
        QTest::newRow("64-bit") << bytesOf(quint64(2'400'000'000)) << bytesOf(quint64(8'589'934'592)) << qint64(2400) << qint64(8192);
        QTest::newRow("32-bit") << bytesOf(quint32(1'999'999'999)) << bytesOf(quint32(1u << 30)) << qint64(1999) << qint64(1024);
        QTest::newRow("other sizes") << QByteArray(2, '\1') << QByteArray(16, '\1') << qint64(-1) << qint64(-1);
        QTest::newRow("unreadable") << QByteArray() << QByteArray() << qint64(-1) << qint64(-1);
    }

    void systemValuesAreReadByTheirSize()
    {
        QFETCH(QByteArray, frequency);
        QFETCH(QByteArray, memory);
        QFETCH(qint64, megahertz);
        QFETCH(qint64, megabytes);
        KSDevice::setSystemValueReader([&](const QString& name) -> std::optional<QByteArray> {
            const QByteArray& value = name == sys::SystemValues::cpuFrequency ? frequency : memory;
            return value.isEmpty() ? std::nullopt : std::optional(value);
        });
        QCOMPARE(KSDevice::getCPUSpeedInMhz(), megahertz);
        QCOMPARE(KSDevice::getSizeOfRAMInMB(), megabytes);
    }

    void processorFrequencyComesFromTheFrequencyTableOrTheProcessorList()
    {
        QTemporaryDir folder;
        const QString table = folder.filePath(QStringLiteral("cpuinfo_max_freq"));
        const QString list = folder.filePath(QStringLiteral("cpuinfo"));
        QCOMPARE(sys::SystemValues::processorFrequency(table, list), std::nullopt);
        writeFile(list, "processor\t: 0\nmodel name\t: Some CPU\ncpu MHz\t\t: 2893.204\n");
        QCOMPARE(sys::SystemValues::processorFrequency(table, list), std::optional<quint64>(2'893'204'000));
        writeFile(table, "3600000\n");
        QCOMPARE(sys::SystemValues::processorFrequency(table, list), std::optional<quint64>(3'600'000'000));
    }

    void machineFacts()
    {
        QCOMPARE(KSDevice::getDeviceID(), sys::MachineIdentity::platformUUID());
        if (!KSDevice::getDeviceID().isEmpty())
            QVERIFY(QRegularExpression(QStringLiteral("^[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}$")).match(KSDevice::getDeviceID()).hasMatch());
        QVERIFY(KSDevice::getSizeOfRAMInMB() > 0);
        QCOMPARE(KSDevice::getDeviceName(), QSysInfo::machineHostName());
        KSDevice::setSystemValueReader([](const QString&) { return std::optional(QByteArray("  \n")); });
        QCOMPARE(KSDevice::getDeviceTypeIdentifier(), QString());
    }

    void freeSpaceOfAVolume()
    {
        foundation::Error error;
        QVERIFY(KSDevice::getFreeSpaceForVolumeWithPath(testsupport::homePath(), &error) > 0);
        QVERIFY(error.isNull());
        QCOMPARE(KSDevice::getFreeSpaceForVolumeWithPath(testsupport::homePath() + QStringLiteral("/no/such/folder"), &error), quint64(0));
        QCOMPARE(error.domain(), QStringLiteral("NSPOSIXErrorDomain"));
        QCOMPARE(error.userInfo().value(foundation::ErrorKey::FilePath).toString(), testsupport::homePath() + QStringLiteral("/no/such/folder"));
    }

    void bundlesAreSearchedInOrderAndListedOnce()
    {
        QTemporaryDir first;
        QTemporaryDir second;
        writeFile(first.filePath(QStringLiteral("Images/Picture.png")), "first");
        writeFile(second.filePath(QStringLiteral("Picture.png")), "second");
        writeFile(second.filePath(QStringLiteral("sounds/Chime.wav")), "second");

        KSBundlesHelper::addDefaultBundleToSearch(first.path());
        KSBundlesHelper::addDefaultBundleToSearch(second.path());
        KSBundlesHelper::addDefaultBundleToSearch(first.path());
        QCOMPARE(KSBundlesHelper::defaultBundlesToSearch(), (QStringList {first.path(), second.path()}));

        QCOMPARE(KSBundlesHelper::pathForResourceFileName(QStringLiteral("Images/Picture.png")), first.filePath(QStringLiteral("Images/Picture.png")));
        QCOMPARE(KSBundlesHelper::pathForResourceFileName(QStringLiteral("Picture.png")), first.filePath(QStringLiteral("Images/Picture.png")));
        QCOMPARE(KSBundlesHelper::pathForResourceFileName(QStringLiteral("Chime.wav")), second.filePath(QStringLiteral("sounds/Chime.wav")));
        QCOMPARE(KSBundlesHelper::pathForResourceFileName(QStringLiteral("Images/Chime.wav")), QString());
        QCOMPARE(KSBundlesHelper::pathForResourceFileName(QStringLiteral("Missing.png")), QString());
        QCOMPARE(KSBundlesHelper::pathForResourceFileName(QStringLiteral("Picture")), QString());
    }

    void defaultBundlesStartWithTheBuiltInResources()
    {
        Q_INIT_RESOURCE(lorvendale_images);
        QCOMPARE(KSBundlesHelper::defaultBundlesToSearch().value(0), KSBundlesHelper::mainBundlePath);
        QCOMPARE(KSBundlesHelper::pathForResourceFileName(QStringLiteral("PhotoElement.png")), QStringLiteral(":/images/PhotoElement.png"));
        QCOMPARE(KSBundlesHelper::pathForResourceFileName(QStringLiteral("sounds/PhotoElement.png")), QString());
    }
};

LORVENDALE_TEST_CORE_MAIN(KSUtilitiesTest)
#include "tst_ksutilities.moc"
