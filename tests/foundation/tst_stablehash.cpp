#include "support/TestEnvironment.h"

#include "platform/foundation/StableHash.h"

#include <QCoreApplication>
#include <QtTest>

class StableHashTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Published FNV-1a values: a stored hash must never change with the build or the process.
    void knownValues_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<quint32>("hash");
        QTest::newRow("empty") << QString() << quint32(0x811c9dc5u);
        QTest::newRow("a") << QStringLiteral("a") << quint32(0xe40c292cu);
        QTest::newRow("foobar") << QStringLiteral("foobar") << quint32(0xbf9cf968u);
    }

    void knownValues()
    {
        QFETCH(QString, text);
        QFETCH(quint32, hash);
        QCOMPARE(foundation::stableHash(text), hash);
        QCOMPARE(foundation::stableHash(QByteArrayView(text.toUtf8())), hash);
    }

    void textsHashTheirUtf8Bytes()
    {
        const QString text = QStringLiteral("Grüße");
        QCOMPARE(foundation::stableHash(text), foundation::stableHash(QByteArrayView(text.toUtf8())));
        QVERIFY(foundation::stableHash(text) != foundation::stableHash(QByteArrayView(text.toLatin1())));
    }
};

LORVENDALE_TEST_CORE_MAIN(StableHashTest)
#include "tst_stablehash.moc"
