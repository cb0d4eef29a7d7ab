#include "FakeAgentEnvironment.h"
#include "TestAgentFixture.h"
#include "support/TestEnvironment.h"

#include "MacOS/shell/agent/DaemonController.h"
#include "platform/system/ProcessList.h"

#include <QApplication>
#include <QDBusConnection>
#include <QRegularExpression>
#include <QTest>

// The hand-over of the store with real agent processes on the session bus.
class AgentHandOverTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<testagent::Fixture> m_agents;
    CountingDelegate m_delegate;

    std::unique_ptr<DaemonController> makeController(const QString& usage)
    {
        return std::make_unique<DaemonController>(&m_delegate, std::make_unique<FakeAgentUsage>(usage), makeSystemAgentEnvironment());
    }

    qint64 startRegisteredAgent()
    {
        const qint64 pid = m_agents->startAgent();
        return m_agents->waitForRecord(pid, QStringLiteral("registered")) ? pid : 0;
    }

    QList<qint64> runningAgents() const
    {
        QList<qint64> running;
        for (const qint64 pid : m_agents->startedProcesses()) {
            if (sys::ProcessList::isProcessRunningWithId(pid))
                running.append(pid);
        }
        return running;
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (!QDBusConnection::sessionBus().isConnected())
            QSKIP("no session bus (run the tests under dbus-run-session)");
    }

    void init()
    {
        m_agents = std::make_unique<testagent::Fixture>();
        m_delegate.told = 0;
    }

    void cleanup()
    {
        m_agents.reset();
    }

    void theAgentLetsGoAndConfirms_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::newRow("at once") << QString();
        QTest::newRow("after a while") << QStringLiteral("late=300");
    }

    void theAgentLetsGoAndConfirms()
    {
        QFETCH(QString, mode);
        m_agents->setMode(mode);
        const qint64 agent = startRegisteredAgent();
        QVERIFY(agent);
        auto controller = makeController(AgentUsage::onlyWhenLorvendaleIsRunning);
        controller->startDaemonIfRequiredAndConnectToDatabase(false);
        QCOMPARE(m_delegate.told, 0);
        QTRY_COMPARE(m_delegate.told, 1);
        QVERIFY(m_agents->hasRecord(agent, QStringLiteral("disconnectFromDatabase ") + QDBusConnection::sessionBus().baseService()));
        QVERIFY(!controller->isWaitingForDisconnect());
        QCOMPARE(runningAgents(), QList<qint64>{agent});
    }

    void anAgentThatAnswersTooLateIsReplaced()
    {
        m_agents->setMode(QStringLiteral("late=30000"));
        const qint64 agent = startRegisteredAgent();
        QVERIFY(agent);
        auto controller = makeController(AgentUsage::always);
        controller->setDisconnectTimeout(std::chrono::milliseconds(300));
        controller->startDaemonIfRequiredAndConnectToDatabase(false);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("timeout while waiting for daemon$")));
        QTRY_COMPARE(m_delegate.told, 1);
        QVERIFY(m_agents->hasRecord(agent, QStringLiteral("terminate")));
        QTRY_COMPARE(m_agents->startedProcesses().size(), 2);
        const qint64 fresh = m_agents->startedProcesses().last();
        QVERIFY(m_agents->recordsOf(fresh).first().endsWith(QStringLiteral("-db disconnect")));
        // The late agent ended before its call-back was due: it never comes.
        QTRY_COMPARE(runningAgents(), QList<qint64>{fresh});
        QVERIFY(!m_agents->hasRecord(agent, QStringLiteral("callback-sent")));
        QCOMPARE(m_delegate.told, 1);
    }

    void atQuitTheStoreGoesBackToTheAgent()
    {
        const qint64 agent = startRegisteredAgent();
        QVERIFY(agent);
        auto controller = makeController(AgentUsage::always);
        controller->startDaemonIfRequiredAndConnectToDatabase(true);
        QVERIFY(m_agents->waitForRecord(agent, QStringLiteral("connectToDatabase")));
        QCOMPARE(m_agents->startedProcesses(), QList<qint64>{agent});
        QCOMPARE(m_delegate.told, 0);
    }

    void atQuitWithoutAgentOneIsLaunchedWithTheStore()
    {
        auto controller = makeController(AgentUsage::always);
        controller->startDaemonIfRequiredAndConnectToDatabase(true);
        QTRY_COMPARE(m_agents->startedProcesses().size(), 1);
        const qint64 agent = m_agents->startedProcesses().first();
        QCOMPARE(m_agents->recordsOf(agent).first(), QStringLiteral("started LorvendaleAgent -db connect"));
    }

    void aMuteAgentIsEndedAndLaunchedAgain()
    {
        m_agents->setMode(QStringLiteral("mute"));
        const qint64 mute = m_agents->startAgent();
        QVERIFY(m_agents->waitForRecord(mute, QStringLiteral("mute")));
        m_agents->setMode(QString());
        auto controller = makeController(AgentUsage::always);
        controller->startDaemonIfRequiredAndConnectToDatabase(true);
        QVERIFY(m_agents->hasRecord(mute, QStringLiteral("signal 15")));
        QVERIFY(!sys::ProcessList::isProcessRunningWithId(mute));
        QTRY_COMPARE(m_agents->startedProcesses().size(), 2);
        const qint64 fresh = m_agents->startedProcesses().last();
        QCOMPARE(m_agents->recordsOf(fresh).first(), QStringLiteral("started LorvendaleAgent -db connect"));
    }

    void neverEndsARunningAgent()
    {
        const qint64 agent = startRegisteredAgent();
        QVERIFY(agent);
        auto controller = makeController(AgentUsage::never);
        controller->startDaemonIfRequiredAndConnectToDatabase(false);
        QCOMPARE(m_delegate.told, 1);
        QVERIFY(m_agents->hasRecord(agent, QStringLiteral("terminate")));
        QVERIFY(m_agents->hasRecord(agent, QStringLiteral("ended")));
        QVERIFY(runningAgents().isEmpty());
    }

    void twoAgentsAreBothEnded()
    {
        const qint64 first = startRegisteredAgent();
        QVERIFY(first);
        const qint64 second = m_agents->startAgent();
        QVERIFY(m_agents->waitForRecord(second, QStringLiteral("not-registered")));
        auto controller = makeController(AgentUsage::always);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("there is more than one daemon running$")));
        controller->terminateIncompatibleDaemons();
        QVERIFY2(runningAgents().isEmpty(), qPrintable(m_agents->records().join(QStringLiteral(" | "))));
        QVERIFY(m_agents->hasRecord(first, QStringLiteral("terminate")));
        QVERIFY(m_agents->hasRecord(second, QStringLiteral("signal 15")));
    }

    void theOptionKeyExitEndsEveryAgentAndWaits()
    {
        const qint64 first = startRegisteredAgent();
        const qint64 second = m_agents->startAgent();
        QVERIFY(first && second);
        DaemonController::justKillAllDeamonProcesses();
        QVERIFY(runningAgents().isEmpty());
    }
};

LORVENDALE_TEST_MAIN(AgentHandOverTest)
#include "tst_agenthandover.moc"
