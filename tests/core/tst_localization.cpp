#include "support/TestEnvironment.h"

#include "Core/logging/LocalizationAdditions.h"

#include <QApplication>
#include <QtConcurrent/QtConcurrentRun>
#include <QtTest>

class LocalizedBase : public QObject {
    Q_OBJECT
};

class LocalizedSub : public LocalizedBase {
    Q_OBJECT
};

class LocalizedLeaf : public LocalizedSub {
    Q_OBJECT
};

class LocalizationTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void searchFollowsTheClassChain_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        QTest::newRow("own table") << "Greeting" << "Hello from the subclass";
        QTest::newRow("superclass table") << "Farewell" << "Goodbye from the base";
        QTest::newRow("entry equal to its key") << "SameAsKey" << "SameAsKey";
        QTest::newRow("no table holds it") << "Nowhere_Title" << "Nowhere_Title";
    }

    void searchFollowsTheClassChain()
    {
        QFETCH(QString, key);
        QFETCH(QString, expected);
        const LocalizedLeaf leaf;
        QCOMPARE(LocalizationAdditions::localizedStringForKey(&leaf, key), expected);
    }

    void secondLookupComesFromTheCache()
    {
        const QString key = QStringLiteral("Missing_%1").arg(QTest::currentTestFunction());
        const qint64 before = LocalizationAdditions::tableLookupCount();
        QCOMPARE(LocalizationAdditions::localizedStringForKey<LocalizedSub>(key), key);
        const qint64 afterFirst = LocalizationAdditions::tableLookupCount();
        QVERIFY(afterFirst > before);
        QCOMPARE(LocalizationAdditions::localizedStringForKey<LocalizedSub>(key), key);
        QCOMPARE(LocalizationAdditions::tableLookupCount(), afterFirst);
        // Another class asking the same key searches its own chain once.
        QCOMPARE(LocalizationAdditions::localizedStringForKey<LocalizedBase>(key), key);
        QVERIFY(LocalizationAdditions::tableLookupCount() > afterFirst);
    }

    void singleTableAnswersTheKeyWhenItLacksIt()
    {
        QCOMPARE(LocalizationAdditions::localizedStringForKey(QStringLiteral("Farewell"), QStringLiteral("LocalizedBase")), QStringLiteral("Goodbye from the base"));
        QCOMPARE(LocalizationAdditions::localizedStringForKey(QStringLiteral("Farewell"), QStringLiteral("LocalizedSub")), QStringLiteral("Farewell"));
    }

    void nullKeyLogsAndYieldsNothing()
    {
        QTest::ignoreMessage(QtWarningMsg, "LocalizedSub: unable to get string for nil key");
        QVERIFY(LocalizationAdditions::localizedStringForKey<LocalizedSub>(QString()).isNull());
    }

    void lookupsFromManyThreadsAgree()
    {
        QList<QFuture<QString>> futures;
        for (int i = 0; i < 16; ++i) {
            futures << QtConcurrent::run([i] {
                QString last;
                for (int j = 0; j < 200; ++j)
                    last = LocalizationAdditions::localizedStringForKey<LocalizedLeaf>(QStringLiteral("Key%1").arg((i * 200 + j) % 50));
                return last;
            });
        }
        for (auto& future : futures)
            QVERIFY(future.result().startsWith(QStringLiteral("Key")));
        QCOMPARE(LocalizationAdditions::localizedStringForKey<LocalizedLeaf>(QStringLiteral("Greeting")), QStringLiteral("Hello from the subclass"));
    }
};

LORVENDALE_TEST_MAIN(LocalizationTest)
#include "tst_localization.moc"
