#include "TestAgentFixture.h"
#include "support/TestEnvironment.h"

#include "Core/configuration/ConfigurationNode.h"
#include "MacOS/shell/agent/AutoLaunchedManager.h"
#include "MacOS/shell/entry/LegacyPreferencesMigration.h"
#include "MacOS/shell/entry/OptionKeyExit.h"
#include "MacOS/shell/entry/ProcessPreparation.h"
#include "MacOS/shell/entry/StartupAlerts.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/system/LoginItems.h"
#include "platform/system/PreferencesDomain.h"
#include "platform/system/ProcessList.h"
#include "platform/system/StandardLocations.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>

namespace {

struct RecordingAlerts : StartupAlerts {
    QList<QPair<QString, QString>> shown;
    void show(const QString& message, const QString& informativeText) override { shown.append({message, informativeText}); }
};

void writePropertyList(const QString& path, const QVariant& value)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QVERIFY(foundation::PropertyList::writeXmlFile(value, path));
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

QVariant nodeValue(const QString& nodeKey, const QString& property)
{
    ConfigurationNode node(nodeKey);
    const QVariant value = node.value(property);
    node.dispose();
    return value;
}

QString byHostFile(const QString& name)
{
    return sys::StandardLocations::byHostPreferencesDirectory() + QLatin1Char('/') + name;
}

} // namespace

// What the programs do to their process before the application runs.
class ProcessPreparationTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<foundation::UserDefaults> m_defaults;
    RecordingAlerts m_alerts;

private Q_SLOTS:
    void init()
    {
        QDir(sys::StandardLocations::lorvendalePreferencesDirectory()).removeRecursively();
        QDir(sys::StandardLocations::autostartDirectory()).removeRecursively();
        m_defaults = std::make_unique<foundation::UserDefaults>(sys::StandardLocations::standardDefaultsFile(QStringLiteral("Lorvendale")));
        m_alerts.shown.clear();
    }

    void concurrentFetchingByToolkitVersion_data()
    {
        QTest::addColumn<double>("version");
        QTest::addColumn<QVariant>("before");
        QTest::addColumn<QVariant>("after");
        QTest::newRow("1138 removes") << 1138.0 << QVariant(qint64(1)) << QVariant();
        QTest::newRow("later removes") << 2000.0 << QVariant(qint64(1)) << QVariant();
        QTest::newRow("1138 without a value") << 1138.0 << QVariant() << QVariant();
        QTest::newRow("just below 1138 sets 0") << 1137.9 << QVariant(qint64(1)) << QVariant(qint64(0));
        QTest::newRow("950 sets 0") << 950.0 << QVariant() << QVariant(qint64(0));
        QTest::newRow("949.9 leaves it") << 949.9 << QVariant(qint64(3)) << QVariant(qint64(3));
        QTest::newRow("949.9 leaves it absent") << 949.9 << QVariant() << QVariant();
    }

    void concurrentFetchingByToolkitVersion()
    {
        QFETCH(double, version);
        QFETCH(QVariant, before);
        QFETCH(QVariant, after);
        const QString key = QString::fromLatin1(ProcessPreparation::concurrentFetchingKey);
        if (before.isValid())
            m_defaults->setValue(key, before);
        ProcessPreparation::applyConcurrentFetchingDefault(*m_defaults, version);
        QCOMPARE(m_defaults->persistentValue(key), after);
    }

    void launchArgumentsAreOptions()
    {
        ProcessPreparation::treatUnknownArgumentsAsOptions(*m_defaults);
        QCOMPARE(m_defaults->persistentValue(QStringLiteral("NSTreatUnknownArgumentsAsOpen")), QVariant(QStringLiteral("NO")));
    }

    void legacyKeysSplitAtTheFirstUnderscore_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("nodeKey");
        QTest::addColumn<QString>("property");
        QTest::newRow("plain") << QStringLiteral("General_AgentUsage") << QStringLiteral("General") << QStringLiteral("AgentUsage");
        QTest::newRow("two underscores") << QStringLiteral("App_Last_Date") << QStringLiteral("App") << QStringLiteral("Last_Date");
        QTest::newRow("no underscore") << QStringLiteral("General") << QString() << QString();
        QTest::newRow("nothing before") << QStringLiteral("_AgentUsage") << QString() << QString();
        QTest::newRow("nothing after") << QStringLiteral("General_") << QString() << QString();
        QTest::newRow("marker") << QStringLiteral("General_StillExists") << QString() << QString();
        QTest::newRow("marker of a longer property") << QStringLiteral("General_X_StillExists") << QString() << QString();
    }

    void legacyKeysSplitAtTheFirstUnderscore()
    {
        QFETCH(QString, key);
        QFETCH(QString, nodeKey);
        QFETCH(QString, property);
        const auto split = LegacyPreferencesMigration::splitLegacyKey(key);
        QCOMPARE(split.has_value(), !nodeKey.isEmpty());
        if (split) {
            QCOMPARE(split->first, nodeKey);
            QCOMPARE(split->second, property);
        }
    }

    void perHostFileNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("nodeKey");
        QTest::newRow("six parts") << QStringLiteral("org.lorvendale.Lorvendale.General.0A1B2C.plist") << QStringLiteral("General");
        QTest::newRow("five parts") << QStringLiteral("org.lorvendale.Lorvendale.General.plist") << QString();
        QTest::newRow("seven parts") << QStringLiteral("org.lorvendale.Lorvendale.General.a.b.plist") << QString();
        QTest::newRow("not a property list") << QStringLiteral("org.lorvendale.Lorvendale.General.0A1B2C.txt") << QString();
        QTest::newRow("another domain") << QStringLiteral("org.example.Other.General.0A1B2C.plist") << QString();
        QTest::newRow("domain without its dot") << QStringLiteral("org.lorvendale.LorvendaleX.General.plist") << QString();
        QTest::newRow("empty node key") << QStringLiteral("org.lorvendale.Lorvendale..0A1B2C.plist") << QString();
    }

    void perHostFileNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, nodeKey);
        QCOMPARE(LegacyPreferencesMigration::nodeKeyOfByHostFile(name).value_or(QString()), nodeKey);
    }

    void theSharedDomainNamesThisMachineWithoutSign()
    {
        const QString domain = LegacyPreferencesMigration::legacySharedDomain();
        QCOMPARE(domain, QStringLiteral("org.lorvendale.Lorvendale.Shared.") + ConfigurationNode::platformKeyPrefix());
        QVERIFY(!domain.contains(QLatin1Char('-')));
        QCOMPARE(ConfigurationNode::keyPrefixForHash(0xFFFFFFFFu), QStringLiteral("1"));
    }

    void migratesTheSharedFile()
    {
        const QString path = LegacyPreferencesMigration::legacySharedFilePath();
        writePropertyList(path, QVariantMap{
                                    {QStringLiteral("General_AgentUsage"), QStringLiteral("Never")},
                                    {QStringLiteral("LegacyApp_Last_Date"), qint64(5)},
                                    {QStringLiteral("_Orphan"), 1},
                                    {QStringLiteral("LegacyNoProperty_"), 2},
                                    {QStringLiteral("LegacyMarker_StillExists"), true},
                                    {QStringLiteral("NoUnderscore"), 3},
                                });
        LegacyPreferencesMigration migration(*m_defaults, m_alerts);
        migration.migrateSharedGeneration();
        QCOMPARE(nodeValue(QStringLiteral("General"), QStringLiteral("AgentUsage")), QVariant(QStringLiteral("Never")));
        QCOMPARE(nodeValue(QStringLiteral("LegacyApp"), QStringLiteral("Last_Date")), QVariant(qint64(5)));
        // A key that names no property carries nothing over: the node stores no key but the
        // marker it writes of its own.
        const QString noPropertyPrefix = ConfigurationNode::platformKeyPrefix() + QStringLiteral("_LegacyNoProperty_");
        QStringList carried = sys::PreferencesDomain::open(sys::StandardLocations::preferencesDomain)->keys().filter(noPropertyPrefix);
        carried.removeAll(noPropertyPrefix + ConfigurationNode::stillExistsKey);
        QCOMPARE(carried, QStringList());
        // The marker was not carried over: the node key is still new on this machine.
        bool markerIsNew = false;
        ConfigurationNode marker(QStringLiteral("LegacyMarker"), &markerIsNew);
        marker.dispose();
        QVERIFY(markerIsNew);
        QVERIFY(!QFile::exists(path));
        QVERIFY(m_defaults->boolValue(LegacyPreferencesMigration::migratedSharedKey));
        QVERIFY(m_alerts.shown.isEmpty());
    }

    void anUndeletableSharedFileIsMigratedOnlyOnce()
    {
        const QString path = LegacyPreferencesMigration::legacySharedFilePath();
        writePropertyList(path, QVariantMap{{QStringLiteral("LegacyOnce_Value"), QStringLiteral("old")}});
        LegacyPreferencesMigration migration(*m_defaults, m_alerts);
        migration.setFileRemover([](const QString&, QString* why) {
            *why = QStringLiteral("Permission denied");
            return false;
        });
        migration.migrateSharedGeneration();
        QCOMPARE(m_alerts.shown.size(), 1);
        QCOMPARE(m_alerts.shown.first().first, QStringLiteral("Migration Problem"));
        QCOMPARE(m_alerts.shown.first().second,
                 QStringLiteral("Unable to delete old configuration '%1' file after migrating the information to the new one. Permission denied").arg(path));
        QCOMPARE(nodeValue(QStringLiteral("LegacyOnce"), QStringLiteral("Value")), QVariant(QStringLiteral("old")));

        // The user changes the setting; the next launch must not bring the old value back.
        ConfigurationNode node(QStringLiteral("LegacyOnce"));
        node.setValue(QStringLiteral("new"), QStringLiteral("Value"));
        node.dispose();
        migration.migrateSharedGeneration();
        QCOMPARE(nodeValue(QStringLiteral("LegacyOnce"), QStringLiteral("Value")), QVariant(QStringLiteral("new")));
        QCOMPARE(m_alerts.shown.size(), 1);
        QVERIFY(QFile::exists(path));
    }

    void aDamagedSharedFileIsReportedAndRemoved()
    {
        const QString path = LegacyPreferencesMigration::legacySharedFilePath();
        writeBytes(path, "<plist><dict><key>x</key>");
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("unable to migrate data at path .*")));
        LegacyPreferencesMigration(*m_defaults, m_alerts).migrateSharedGeneration();
        QVERIFY(!QFile::exists(path));
        QVERIFY(m_alerts.shown.isEmpty());
    }

    void migratesThePerHostFiles()
    {
        writePropertyList(byHostFile(QStringLiteral("org.lorvendale.Lorvendale.LegacyHost.ABC.plist")),
                          QVariantMap{{QStringLiteral("Size"), qint64(12)}, {QStringLiteral("Name"), QStringLiteral("x")}});
        writeBytes(byHostFile(QStringLiteral("org.lorvendale.Lorvendale.LegacyBroken.ABC.plist")), "not a property list");
        writePropertyList(byHostFile(QStringLiteral("org.lorvendale.Lorvendale.LegacyList.ABC.plist")), QVariantList{1, 2});
        const QStringList untouched{
            QStringLiteral("org.lorvendale.Lorvendale.LegacyHost.plist"),
            QStringLiteral("org.lorvendale.Lorvendale.LegacyHost.a.b.plist"),
            QStringLiteral("org.lorvendale.Lorvendale.LegacyHost.ABC.txt"),
            QStringLiteral("org.example.Other.LegacyHost.ABC.plist"),
        };
        for (const QString& name : untouched)
            writePropertyList(byHostFile(name), QVariantMap{{QStringLiteral("Size"), qint64(99)}});

        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("unable to migrate data at path .*LegacyBroken.*")));
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("invalid property list type: .*")));
        LegacyPreferencesMigration(*m_defaults, m_alerts).migrateByHostGeneration();

        QCOMPARE(nodeValue(QStringLiteral("LegacyHost"), QStringLiteral("Size")), QVariant(qint64(12)));
        QCOMPARE(nodeValue(QStringLiteral("LegacyHost"), QStringLiteral("Name")), QVariant(QStringLiteral("x")));
        QVERIFY(!QFile::exists(byHostFile(QStringLiteral("org.lorvendale.Lorvendale.LegacyHost.ABC.plist"))));
        QVERIFY(!QFile::exists(byHostFile(QStringLiteral("org.lorvendale.Lorvendale.LegacyBroken.ABC.plist"))));
        QVERIFY(!QFile::exists(byHostFile(QStringLiteral("org.lorvendale.Lorvendale.LegacyList.ABC.plist"))));
        for (const QString& name : untouched)
            QVERIFY2(QFile::exists(byHostFile(name)), qPrintable(name));
        QVERIFY(m_defaults->boolValue(LegacyPreferencesMigration::migratedByHostKey));
    }

    void thePerHostGenerationRunsOnce()
    {
        LegacyPreferencesMigration migration(*m_defaults, m_alerts);
        migration.migrateByHostGeneration(); // no folder: marked all the same
        QVERIFY(m_defaults->boolValue(LegacyPreferencesMigration::migratedByHostKey));

        const QString late = byHostFile(QStringLiteral("org.lorvendale.Lorvendale.LegacyLate.ABC.plist"));
        writePropertyList(late, QVariantMap{{QStringLiteral("Size"), qint64(1)}});
        migration.migrateByHostGeneration();
        QVERIFY(QFile::exists(late));
        QVERIFY(!nodeValue(QStringLiteral("LegacyLate"), QStringLiteral("Size")).isValid());
    }

    void theOptionKeyExitEndsTheAgentAndTouchesNothingElse()
    {
        testagent::Fixture agents;
        const qint64 agent = agents.startAgent();
        QVERIFY(agents.waitForRecord(agent, QStringLiteral("registered")));
        QVERIFY(sys::LoginItems().add(testagent::Fixture::agentPath()));
        QVERIFY(sys::LoginItems().add(QStringLiteral("/usr/bin/unrelated-tool")));

        QCOMPARE(OptionKeyExit::perform(m_alerts), 0);
        QVERIFY(!sys::ProcessList::isProcessRunningWithId(agent));
        const QList<sys::LoginItem> left = sys::LoginItems().items().value();
        QCOMPARE(left.size(), 1);
        QCOMPARE(left.first().programPath, QStringLiteral("/usr/bin/unrelated-tool"));
        QCOMPARE(m_alerts.shown.size(), 1);
        QCOMPARE(m_alerts.shown.first().first, QStringLiteral("Menu Bar Service successfully terminated"));
        QCOMPARE(m_alerts.shown.first().second,
                 QStringLiteral("The process 'LorvendaleAgent' was terminated because you pressed the Option key (ALT) while launching Lorvendale."));
        QVERIFY(!QFile::exists(m_defaults->filePath()));
    }

    void theOptionKeyIsTheAltKey()
    {
        qputenv("LORVENDALE_KEYBOARD_MODIFIERS", "alt");
        QVERIFY(OptionKeyExit::requested());
        qputenv("LORVENDALE_KEYBOARD_MODIFIERS", "shift");
        QVERIFY(!OptionKeyExit::requested());
        qunsetenv("LORVENDALE_KEYBOARD_MODIFIERS");
    }
};

LORVENDALE_TEST_MAIN(ProcessPreparationTest)
#include "tst_processpreparation.moc"
