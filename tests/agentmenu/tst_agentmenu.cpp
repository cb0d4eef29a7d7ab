#include "AgentMenuPrograms.h"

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
using namespace agentmenu;

class AgentMenuTest : public QObject {
    Q_OBJECT

private:
    testsupport::PrivateBus m_bus;
    std::unique_ptr<ConfigurationNode> m_feeling;

    static bool chooseFeeling(int value) { return driveOnceReady(QStringLiteral("chooseFeeling"), {value}); }

    bool feelingRecorded(int value) const
    {
        return QTest::qWaitFor([this, value] {
            return m_feeling->value(QStringLiteral("LastSpecifyValue")) == QVariant(value)
                && m_feeling->value(QStringLiteral("LastSpecifyDate")).toDateTime() == DateAdditions::currentDiaryDateWithZeroTime();
        }, 60000);
    }

    static std::optional<qint64> storedFeeling()
    {
        std::optional<qint64> value;
        readToday([&value](Day* today) { value = today->feelingElement()->value(); });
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
        ElementInfo::deleteDefaultElements();
        qunsetenv(sys::KeyboardModifiers::overrideVariable);
    }

    void cleanup()
    {
        killAll();
        qunsetenv(sys::KeyboardModifiers::overrideVariable);
    }

    void theAgentStoresTheFeelingItselfWhileTheMainProgramIsClosed()
    {
        // A page that has the feeling, as the main program leaves it at its first start.
        ElementInfo::resetDefaultElements();
        QProcess agent;
        const Ending ending{agent};
        QVERIFY(start(agent, agentPath()));
        QVERIFY(waitUntilServing(agent.processId()));
        QVERIFY(chooseFeeling(-1));
        QVERIFY(feelingRecorded(-1));
        testsupport::endProcess(agent);
        QCOMPARE(agent.exitCode(), 0);
        QCOMPARE(storedFeeling(), std::optional<qint64>(-1));
    }

    void theMainProgramStoresWhatTheAgentSends()
    {
        QProcess main;
        const Ending ending{main};
        QVERIFY(start(main, mainPath()));
        // The main program holds the diary and has launched its agent without it.
        qint64 agent = 0;
        QVERIFY(QTest::qWaitFor([&agent] {
            const QList<qint64> agents = running(agentPath());
            agent = servingAgent();
            return agents.size() == 1 && agents.first() == agent;
        }, 60000));
        // The page layout the main program set at its first start reached the agent's panel.
        QVERIFY(chooseFeeling(2));
        QVERIFY(feelingRecorded(2));
        testsupport::endProcess(main);
        QCOMPARE(main.exitCode(), 0);
        // The agent took the diary back; once it has ended too, the diary holds the feeling.
        QVERIFY(quit(agent));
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
        QVERIFY(start(first, agentPath(), {QStringLiteral("-db"), QStringLiteral("disconnect")}));
        QVERIFY(waitUntilServing(first.processId()));

        qputenv(sys::KeyboardModifiers::overrideVariable, modifiers);
        QProcess second;
        const Ending endingSecond{second};
        QVERIFY(start(second, agentPath(), {QStringLiteral("-db"), QStringLiteral("disconnect")}));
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
