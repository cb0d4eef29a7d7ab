#include "support/TestEnvironment.h"

#include "platform/foundation/PropertyList.h"
#include "platform/system/LoginItems.h"
#include "platform/system/ProcessList.h"
#include "platform/system/StandardLocations.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

#include <csignal>

// The program Lorvendale as a whole, started as a process.
class LorvendaleProgramTest : public QObject {
    Q_OBJECT

private:
    static QString program() { return QStringLiteral(LORVENDALE_PROGRAM); }

    static QString standardDefaultsFile() { return sys::StandardLocations::standardDefaultsFile(QStringLiteral("Lorvendale")); }

    static QString storeFile() { return sys::StandardLocations::applicationSupportDirectory() + QStringLiteral("/Lorvendale/Database.noindex/Store.data"); }

    static QString componentRecord() { return sys::StandardLocations::preferencesDomainFile(QStringLiteral("org.lorvendale.ComponentCheck")); }

    static void endWithSignal(QProcess& process)
    {
        ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
        QVERIFY(process.waitForFinished(10000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
    }

private Q_SLOTS:
    void init()
    {
        QDir(sys::StandardLocations::preferencesDirectory()).removeRecursively();
    }

    void cleanup()
    {
        qunsetenv("LORVENDALE_KEYBOARD_MODIFIERS");
        // The agent that the program started beside it.
        const QString agent = QFileInfo(program()).absolutePath() + QStringLiteral("/LorvendaleAgent");
        for (const sys::ProcessRecord& record : sys::ProcessList::ownProcesses()) {
            if (record.executablePath == agent) {
                ::kill(pid_t(record.pid), SIGKILL);
                sys::ProcessList::waitForProcessTermination(record.pid, 10.0);
            }
        }
    }

    void runsUntilAskedToEndAndEndsCleanly()
    {
        QProcess lorvendale;
        lorvendale.start(program(), {});
        QVERIFY(lorvendale.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(standardDefaultsFile()), 10000);
        // It opens a new diary on its way, and runs on.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(storeFile()), 30000);
        QCOMPARE(lorvendale.state(), QProcess::Running);
        endWithSignal(lorvendale);

        const QVariantMap defaults = foundation::PropertyList::readFile(standardDefaultsFile()).value_or(QVariant()).toMap();
        QCOMPARE(defaults.value(QStringLiteral("NSTreatUnknownArgumentsAsOpen")), QVariant(QStringLiteral("NO")));
        QCOMPARE(defaults.value(QStringLiteral("MigratedByHost")), QVariant(true));
        const QVariantMap record = foundation::PropertyList::readFile(componentRecord()).value_or(QVariant()).toMap();
        QVERIFY(record.value(QStringLiteral("LastRunEnded")).toDateTime().isValid());
    }

    void theOptionKeyEndsTheAgentAndNothingElse()
    {
        const QString agent = QFileInfo(program()).absolutePath() + QStringLiteral("/LorvendaleAgent");
        QVERIFY(sys::LoginItems().add(agent));
        qputenv("LORVENDALE_KEYBOARD_MODIFIERS", "alt");
        QProcess lorvendale;
        lorvendale.setProcessChannelMode(QProcess::MergedChannels);
        lorvendale.start(program(), {});
        QVERIFY(lorvendale.waitForStarted());
        // The alert waits for the user; the signal ends the program as the alert's button would.
        QByteArray said;
        QVERIFY(QTest::qWaitFor([&] { return (said += lorvendale.readAll()).contains("alert: Menu Bar Service successfully terminated"); }, 30000));
        QVERIFY(sys::LoginItems().items().value().isEmpty());
        QCOMPARE(lorvendale.state(), QProcess::Running);
        endWithSignal(lorvendale);
        QVERIFY(!QFile::exists(standardDefaultsFile()));
        QVERIFY(!QFile::exists(componentRecord()));
    }
};

LORVENDALE_TEST_MAIN(LorvendaleProgramTest)
#include "tst_lorvendaleprogram.moc"
