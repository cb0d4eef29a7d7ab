#include "support/ChildProcess.h"
#include "support/PrivateBus.h"
#include "support/TestEnvironment.h"

#include "Core/configuration/ConfigurationNode.h"
#include "Core/dates/DateAdditions.h"
#include "Core/model/Day.h"
#include "Core/model/Diary.h"
#include "Core/model/FeelingElement.h"
#include "Core/registry/ElementInfo.h"
#include "MacOS/shell/database/DiaryDatabaseController.h"
#include "platform/system/AgentService.h"
#include "platform/system/KeyboardModifiers.h"
#include "platform/system/ProcessList.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusReply>
#include <QDir>
#include <QProcess>
#include <QTest>

#include <csignal>
#include <memory>

// The agent as it is built, on a bus of the test's own: what its status panel sends reaches the
// holder of the diary, the main program or the agent itself; and a second agent ends the first
// unless Shift is held.
class AgentMenuTest : public QObject {
    Q_OBJECT

private:
    testsupport::PrivateBus m_bus;
    std::unique_ptr<ConfigurationNode> m_feeling;

    static QString programPath(const QString& name) { return QStringLiteral(LORVENDALE_AGENTMENU_PROGRAMS "/") + name; }
    static QString mainPath() { return programPath(QStringLiteral("Lorvendale")); }
    static QString agentPath() { return programPath(QStringLiteral("LorvendaleAgent")); }

    static QList<qint64> running(const QString& path)
    {
        QList<qint64> pids;
        for (const sys::ProcessRecord& record : sys::ProcessList::ownProcesses()) {
            if (record.executablePath == path)
                pids.append(record.pid);
        }
        return pids;
    }

    static qint64 servingAgent()
    {
        const QDBusReply<uint> pid = QDBusConnection::sessionBus().interface()->servicePid(sys::AgentService::serviceName);
        return pid.isValid() ? qint64(pid.value()) : 0;
    }

    static bool waitUntilServing(qint64 pid) { return QTest::qWaitFor([pid] { return servingAgent() == pid; }, 60000); }

    static void start(QProcess& process, const QString& path, const QStringList& arguments = {})
    {
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(path, arguments);
        QVERIFY(process.waitForStarted());
    }

    // Ends a program that another one started, and waits for it.
    static void quit(qint64 pid)
    {
        ::kill(pid_t(pid), SIGTERM);
        QVERIFY(sys::ProcessList::waitForProcessTermination(pid, 60.0));
    }

    static void killAll()
    {
        for (const QString& path : {mainPath(), agentPath()}) {
            for (const qint64 pid : running(path)) {
                ::kill(pid_t(pid), SIGKILL);
                sys::ProcessList::waitForProcessTermination(pid, 20.0);
            }
        }
    }

    // Clicks the face of the value in the status panel of the agent that serves.
    static bool chooseFeeling(int value)
    {
        QDBusInterface driver(sys::AgentService::serviceName, QStringLiteral("/MenuDriver"), QStringLiteral("org.lorvendale.test.MenuDriver"));
        const QDBusReply<QString> chosen = driver.call(QStringLiteral("chooseFeeling"), value);
        if (chosen.isValid() && chosen.value() == QLatin1String("chosen"))
            return true;
        qWarning() << "not chosen:" << (chosen.isValid() ? chosen.value() : chosen.error().message());
        return false;
    }

    // Ends the program when the test leaves early.
    struct Ending {
        QProcess& process;
        ~Ending() { testsupport::endProcess(process); }
    };

    bool feelingRecorded(int value) const
    {
        return QTest::qWaitFor([this, value] {
            return m_feeling->value(QStringLiteral("LastSpecifyValue")) == QVariant(value)
                && m_feeling->value(QStringLiteral("LastSpecifyDate")).toDateTime() == DateAdditions::currentDiaryDateWithZeroTime();
        }, 60000);
    }

    // Today's feeling as the diary keeps it; read once no program holds the store.
    static std::optional<qint64> storedFeeling()
    {
        DiaryDatabaseController controller;
        if (!controller.loadDatabase())
            return std::nullopt;
        std::optional<qint64> value;
        if (Day* today = controller.diary()->dayWithDate(DateAdditions::currentDiaryDateWithZeroTime(), false))
            value = today->feelingElement()->value();
        controller.unloadDatabase();
        return value;
    }

    static void clearFeeling(ConfigurationNode& node)
    {
        node.setValue(QVariant(), QStringLiteral("LastSpecifyValue"));
        node.setValue(QVariant(), QStringLiteral("LastSpecifyDate"));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(m_bus.isRunning(), qPrintable(m_bus.failure()));
        // The programs start on it too.
        QVERIFY(m_bus.becomeSessionBus());
        QVERIFY(QFileInfo::exists(mainPath()) && QFileInfo::exists(agentPath()));
        m_feeling = std::make_unique<ConfigurationNode>(QStringLiteral("Feeling"));
    }

    void init()
    {
        killAll();
        QDir(DiaryDatabaseController::databasePath()).removeRecursively();
        clearFeeling(*m_feeling);
        // A page that has the feeling, as the main program leaves it at its first start.
        ElementInfo::resetDefaultElements();
        qunsetenv(sys::KeyboardModifiers::overrideVariable);
    }

    void cleanup()
    {
        killAll();
        qunsetenv(sys::KeyboardModifiers::overrideVariable);
    }

    void theAgentStoresTheFeelingItselfWhileTheMainProgramIsClosed()
    {
        QProcess agent;
        const Ending ending{agent};
        start(agent, agentPath());
        QVERIFY(waitUntilServing(agent.processId()));
        QTRY_VERIFY_WITH_TIMEOUT(chooseFeeling(-1), 30000);
        QVERIFY(feelingRecorded(-1));
        testsupport::endProcess(agent);
        QCOMPARE(agent.exitCode(), 0);
        QCOMPARE(storedFeeling(), std::optional<qint64>(-1));
    }

    void theMainProgramStoresWhatTheAgentSends()
    {
        QProcess main;
        const Ending ending{main};
        start(main, mainPath());
        // The main program holds the diary and has launched its agent without it.
        qint64 agent = 0;
        QVERIFY(QTest::qWaitFor([&agent] {
            const QList<qint64> agents = running(agentPath());
            agent = servingAgent();
            return agents.size() == 1 && agents.first() == agent;
        }, 60000));
        QTRY_VERIFY_WITH_TIMEOUT(chooseFeeling(2), 30000);
        QVERIFY(feelingRecorded(2));
        testsupport::endProcess(main);
        QCOMPARE(main.exitCode(), 0);
        // The agent took the diary back; once it has ended too, the diary holds the feeling.
        quit(agent);
        QCOMPARE(storedFeeling(), std::optional<qint64>(2));
    }

    void aNewAgentEndsTheOthersUnlessShiftIsHeld_data()
    {
        QTest::addColumn<QByteArray>("modifiers");
        QTest::addColumn<bool>("firstKept");
        QTest::newRow("no key held") << QByteArray("none") << false;
        QTest::newRow("shift held") << QByteArray("shift") << true;
    }

    void aNewAgentEndsTheOthersUnlessShiftIsHeld()
    {
        QFETCH(QByteArray, modifiers);
        QFETCH(bool, firstKept);
        QProcess first;
        const Ending endingFirst{first};
        start(first, agentPath(), {QStringLiteral("-db"), QStringLiteral("disconnect")});
        QVERIFY(waitUntilServing(first.processId()));

        qputenv(sys::KeyboardModifiers::overrideVariable, modifiers);
        QProcess second;
        const Ending endingSecond{second};
        start(second, agentPath(), {QStringLiteral("-db"), QStringLiteral("disconnect")});
        qunsetenv(sys::KeyboardModifiers::overrideVariable);
        if (firstKept) {
            // The second runs beside the first, which keeps the service.
            QByteArray said;
            QVERIFY(QTest::qWaitFor([&] { return (said += second.readAll()).contains("unable to serve the remote service") || second.state() == QProcess::NotRunning; }, 60000));
            QVERIFY2(said.contains("unable to serve the remote service"), said.constData());
            QCOMPARE(first.state(), QProcess::Running);
            QCOMPARE(servingAgent(), first.processId());
        } else {
            QVERIFY(first.waitForFinished(60000));
            QVERIFY(waitUntilServing(second.processId()));
        }
        QCOMPARE(second.state(), QProcess::Running);
        testsupport::endProcess(second);
        testsupport::endProcess(first);
    }
};

LORVENDALE_TEST_MAIN(AgentMenuTest)
#include "tst_agentmenu.moc"
