#include "support/TestEnvironment.h"

#include "platform/system/MachineIdentity.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

class MachineIdentityTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void firstWellFormedIdWins_data()
    {
        QTest::addColumn<QByteArray>("first");
        QTest::addColumn<QByteArray>("second");
        QTest::addColumn<QString>("expected");
        const QString fromFirst = QStringLiteral("3D1219C7-C4C5-404A-AA1F-6D2A48ADFDA4");
        const QString fromSecond = QStringLiteral("00112233-4455-6677-8899-AABBCCDDEEFF");
        QTest::newRow("first file") << QByteArray("3d1219c7c4c5404aaa1f6d2a48adfda4\n") << QByteArray("00112233445566778899aabbccddeeff\n") << fromFirst;
        QTest::newRow("first missing") << QByteArray() << QByteArray("00112233445566778899aabbccddeeff") << fromSecond;
        QTest::newRow("first empty") << QByteArray("\n") << QByteArray("00112233445566778899aabbccddeeff\n") << fromSecond;
        QTest::newRow("first too short") << QByteArray("3d1219c7c4c5404a\n") << QByteArray("00112233445566778899aabbccddeeff\n") << fromSecond;
        QTest::newRow("first not hex") << QByteArray("zz1219c7c4c5404aaa1f6d2a48adfda4\n") << QByteArray("00112233445566778899aabbccddeeff\n") << fromSecond;
        QTest::newRow("first too long") << QByteArray(200, 'a') << QByteArray("00112233445566778899aabbccddeeff\n") << fromSecond;
        QTest::newRow("neither") << QByteArray("uninitialized\n") << QByteArray() << QString();
    }

    void firstWellFormedIdWins()
    {
        QFETCH(QByteArray, first);
        QFETCH(QByteArray, second);
        QFETCH(QString, expected);
        QTemporaryDir folder;
        const auto write = [&folder](const QString& name, const QByteArray& content) {
            const QString path = folder.filePath(name);
            if (content.isNull())
                return path;
            QFile file(path);
            if (file.open(QIODevice::WriteOnly))
                file.write(content);
            return path;
        };
        const QStringList files{write(QStringLiteral("machine-id"), first), write(QStringLiteral("dbus-machine-id"), second)};
        QCOMPARE(sys::MachineIdentity::platformUUIDFromFiles(files), expected);
    }

    void thisMachineHasOne()
    {
        const QString uuid = sys::MachineIdentity::platformUUID();
        QVERIFY2(QRegularExpression(QStringLiteral("^[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}$")).match(uuid).hasMatch(), qPrintable(uuid));
        QCOMPARE(sys::MachineIdentity::platformUUID(), uuid);
        QCOMPARE(sys::MachineIdentity::platformUUIDFromFiles(sys::MachineIdentity::machineIdFiles()), uuid);
    }
};

LORVENDALE_TEST_CORE_MAIN(MachineIdentityTest)
#include "tst_machineidentity.moc"
