#include "support/TestEnvironment.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/system/StandardLocations.h"

#include <QApplication>
#include <QDir>
#include <QtTest>

using namespace foundation;

class UserDefaultsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void launchArgumentsArePairs_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QVariantMap>("expected");
        QTest::newRow("one option") << QStringList{QStringLiteral("-db"), QStringLiteral("connect")}
                                    << QVariantMap{{QStringLiteral("db"), QStringLiteral("connect")}};
        QTest::newRow("two options") << QStringList{QStringLiteral("-openpreferences"), QStringLiteral("1"), QStringLiteral("-db"), QStringLiteral("disconnect")}
                                     << QVariantMap{{QStringLiteral("openpreferences"), QStringLiteral("1")}, {QStringLiteral("db"), QStringLiteral("disconnect")}};
        QTest::newRow("dangling name") << QStringList{QStringLiteral("-db")} << QVariantMap{};
        QTest::newRow("words that are not options") << QStringList{QStringLiteral("file.txt"), QStringLiteral("-x"), QStringLiteral("y"), QStringLiteral("--long"), QStringLiteral("z")}
                                                    << QVariantMap{{QStringLiteral("x"), QStringLiteral("y")}};
    }

    void launchArgumentsArePairs()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QVariantMap, expected);
        QCOMPARE(parseLaunchArguments(arguments), expected);
    }

    void launchOptionsHoldForTheRunOnly()
    {
        const QString path = QDir::tempPath() + QStringLiteral("/defaults.plist");
        {
            UserDefaults stored(path);
            stored.setValue(QStringLiteral("db"), QStringLiteral("connect"));
            stored.setValue(QStringLiteral("kept"), 5);
            QVERIFY(stored.synchronize());
        }
        UserDefaults run(path);
        run.setLaunchArguments({QStringLiteral("-db"), QStringLiteral("disconnect")});
        QCOMPARE(run.string(QStringLiteral("db")), QStringLiteral("disconnect"));
        QCOMPARE(run.persistentValue(QStringLiteral("db")).toString(), QStringLiteral("connect"));
        QCOMPARE(run.integer(QStringLiteral("kept")), 5);
        run.setValue(QStringLiteral("other"), true);
        QVERIFY(run.synchronize());

        UserDefaults next(path);
        QCOMPARE(next.string(QStringLiteral("db")), QStringLiteral("connect"));
        QVERIFY(next.boolValue(QStringLiteral("other")));
    }

    void registeredDefaultsAreTheLastAnswer()
    {
        UserDefaults defaults(QDir::tempPath() + QStringLiteral("/registered.plist"));
        defaults.registerDefaults({{QStringLiteral("AgentUsage"), QStringLiteral("Always")}});
        QCOMPARE(defaults.string(QStringLiteral("AgentUsage")), QStringLiteral("Always"));
        defaults.setValue(QStringLiteral("AgentUsage"), QStringLiteral("Never"));
        QCOMPARE(defaults.string(QStringLiteral("AgentUsage")), QStringLiteral("Never"));
        defaults.remove(QStringLiteral("AgentUsage"));
        QCOMPARE(defaults.string(QStringLiteral("AgentUsage")), QStringLiteral("Always"));
    }

    void booleanTexts_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("expected");
        QTest::newRow("YES") << QVariant(QStringLiteral("YES")) << true;
        QTest::newRow("no") << QVariant(QStringLiteral("no")) << false;
        QTest::newRow("1") << QVariant(QStringLiteral("1")) << true;
        QTest::newRow("0") << QVariant(QStringLiteral("0")) << false;
        QTest::newRow("true") << QVariant(QStringLiteral("true")) << true;
        QTest::newRow("bool") << QVariant(true) << true;
        QTest::newRow("none") << QVariant() << false;
    }

    void booleanTexts()
    {
        QFETCH(QVariant, value);
        QFETCH(bool, expected);
        QCOMPARE(variantToBool(value), expected);
    }

    void standardDefaultsLiveInTheIsolatedHome()
    {
        QVERIFY(UserDefaults::standard().filePath().startsWith(testsupport::homePath()));
        QVERIFY(sys::StandardLocations::applicationSupportDirectory().startsWith(testsupport::homePath()));
    }
};

LORVENDALE_TEST_MAIN(UserDefaultsTest)
#include "tst_userdefaults.moc"
