#include "FakeAgentEnvironment.h"
#include "support/TestEnvironment.h"

#include "Core/configuration/ConfigurationNode.h"
#include "MacOS/shell/agent/DaemonController.h"
#include "MacOS/shell/dispose/DisposeCenter.h"
#include "platform/system/LoginItems.h"
#include "platform/system/StandardLocations.h"

#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QRegularExpression>
#include <QTest>

namespace {

enum class AgentState { None, Answering, Mute };

QStringList loginItemPaths()
{
    QStringList paths;
    const QList<sys::LoginItem> items = sys::LoginItems().items().value();
    for (const sys::LoginItem& item : items)
        paths.append(item.programPath);
    return paths;
}

void expectError(const QString& text)
{
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("DaemonController.*: ") + QRegularExpression::escape(text) + QLatin1Char('$')));
}

} // namespace

Q_DECLARE_METATYPE(AgentState)

// The agent control's decisions, on a pretend system.
class DaemonControllerTest : public QObject {
    Q_OBJECT

private:
    struct Rig {
        FakeAgentEnvironment* environment = nullptr;
        FakeAgentUsage* usage = nullptr;
        CountingDelegate delegate;
        std::unique_ptr<DaemonController> controller;

        explicit Rig(const QVariant& agentUsage, const std::function<void(FakeAgentEnvironment&)>& prepare = {})
        {
            auto env = std::make_unique<FakeAgentEnvironment>();
            auto setting = std::make_unique<FakeAgentUsage>(agentUsage);
            environment = env.get();
            usage = setting.get();
            if (prepare)
                prepare(*environment);
            controller = std::make_unique<DaemonController>(&delegate, std::move(setting), std::move(env));
        }
    };

private Q_SLOTS:
    void init()
    {
        QDir(sys::StandardLocations::autostartDirectory()).removeRecursively();
    }

    void handOverMatrix_data()
    {
        QTest::addColumn<QVariant>("usage");
        QTest::addColumn<bool>("connect");
        QTest::addColumn<AgentState>("agent");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<int>("told");
        QTest::addColumn<bool>("waiting");

        const QVariant always = AgentUsage::always;
        const QVariant only = AgentUsage::onlyWhenLorvendaleIsRunning;
        const QVariant never = AgentUsage::never;
        const QStringList nothing;
        const QString disconnect = QStringLiteral("disconnectFromDatabase :1.main 100");

        QTest::newRow("launch, Never, no agent") << never << false << AgentState::None << nothing << 1 << false;
        QTest::newRow("launch, Never, answering") << never << false << AgentState::Answering << QStringList{"test 100", "terminate 100"} << 1 << false;
        QTest::newRow("launch, Never, mute") << never << false << AgentState::Mute << QStringList{"kill 100"} << 1 << false;
        QTest::newRow("launch, Only, no agent") << only << false << AgentState::None << QStringList{"launch disconnect"} << 1 << false;
        QTest::newRow("launch, Only, answering") << only << false << AgentState::Answering << QStringList{"test 100", disconnect} << 0 << true;
        QTest::newRow("launch, Only, mute") << only << false << AgentState::Mute << QStringList{"kill 100", "launch disconnect"} << 1 << false;
        QTest::newRow("launch, Always, no agent") << always << false << AgentState::None << QStringList{"launch disconnect"} << 1 << false;
        QTest::newRow("launch, Always, answering") << always << false << AgentState::Answering << QStringList{"test 100", disconnect} << 0 << true;
        QTest::newRow("quit, Always, no agent") << always << true << AgentState::None << QStringList{"launch connect"} << 0 << false;
        QTest::newRow("quit, Always, answering") << always << true << AgentState::Answering << QStringList{"test 100", "connectToDatabase 100"} << 0 << false;
        QTest::newRow("quit, Always, mute") << always << true << AgentState::Mute << QStringList{"kill 100", "launch connect"} << 0 << false;
        QTest::newRow("quit, Only, answering") << only << true << AgentState::Answering << QStringList{"test 100", "terminate 100"} << 0 << false;
        QTest::newRow("quit, Never, mute") << never << true << AgentState::Mute << QStringList{"kill 100"} << 0 << false;
        QTest::newRow("quit, missing value counts as Always") << QVariant() << true << AgentState::None << QStringList{"launch connect"} << 0 << false;
        QTest::newRow("quit, a number counts as Always") << QVariant(2) << true << AgentState::None << QStringList{"launch connect"} << 0 << false;
        QTest::newRow("launch, unknown text") << QVariant(QStringLiteral("Sometimes")) << false << AgentState::None << QStringList{"launch disconnect"} << 1 << false;
        QTest::newRow("quit, unknown text") << QVariant(QStringLiteral("Sometimes")) << true << AgentState::Answering << QStringList{"test 100", "terminate 100"} << 0 << false;
    }

    void handOverMatrix()
    {
        QFETCH(QVariant, usage);
        QFETCH(bool, connect);
        QFETCH(AgentState, agent);
        QFETCH(QStringList, events);
        QFETCH(int, told);
        QFETCH(bool, waiting);

        Rig rig(usage, [agent](FakeAgentEnvironment& env) {
            if (agent != AgentState::None)
                env.addAgent(agent == AgentState::Answering);
        });
        rig.controller->startDaemonIfRequiredAndConnectToDatabase(connect);
        QCOMPARE(rig.environment->events, events);
        QCOMPARE(rig.delegate.told, told);
        QCOMPARE(rig.controller->started(), told > 0);
        QCOMPARE(rig.controller->isWaitingForDisconnect(), waiting);
        QCOMPARE(rig.controller->daemonShouldBeConnectedToDatabase(), connect);
    }

    void theConfirmationTellsTheDelegateOnce()
    {
        Rig rig(AgentUsage::onlyWhenLorvendaleIsRunning, [](FakeAgentEnvironment& env) { env.addAgent(); });
        rig.controller->startDaemonIfRequiredAndConnectToDatabase(false);
        QCOMPARE(rig.delegate.told, 0);

        rig.environment->confirmFrom(999); // an agent that was not asked
        QCOMPARE(rig.delegate.told, 0);

        rig.environment->confirmFrom(100);
        QCOMPARE(rig.delegate.told, 1);
        QVERIFY(!rig.controller->isWaitingForDisconnect());
        rig.environment->confirmFrom(100);
        QCOMPARE(rig.delegate.told, 1);
    }

    void anAgentThatNeverConfirmsIsReplacedAfterTheTimeout()
    {
        Rig rig(AgentUsage::always, [](FakeAgentEnvironment& env) { env.addAgent(); });
        rig.controller->setDisconnectTimeout(std::chrono::milliseconds(20));
        rig.controller->startDaemonIfRequiredAndConnectToDatabase(false);
        expectError(QStringLiteral("timeout while waiting for daemon"));
        QTRY_COMPARE(rig.delegate.told, 1);
        QCOMPARE(rig.environment->events,
                 (QStringList{"test 100", "disconnectFromDatabase :1.main 100", "test 100", "terminate 100", "launch disconnect"}));
        QCOMPARE(rig.environment->ownAgentProcessIds(), QList<qint64>{101});

        // The late confirmation of the agent that was asked changes nothing.
        rig.environment->confirmFrom(100);
        QCOMPARE(rig.delegate.told, 1);
    }

    void anAgentThatSurvivesKillIsLeftAndLoadingGoesOn()
    {
        Rig rig(AgentUsage::never, [](FakeAgentEnvironment& env) {
            const qint64 pid = env.addAgent();
            env.find(pid)->survivesTerminate = true;
            env.find(pid)->survivesKill = true;
        });
        expectError(QStringLiteral("unable to KILL daemon"));
        QVERIFY(!rig.controller->terminateIfRunning());
        // Ten seconds after the terminate request, three after "/bin/kill", in 100 ms steps.
        QCOMPARE(rig.environment->sleptMs, qint64(9900 + 2900));
        QCOMPARE(rig.environment->events, (QStringList{"test 100", "terminate 100", "kill 100"}));

        rig.environment->events.clear();
        Rig quitting(AgentUsage::always, [](FakeAgentEnvironment& env) {
            const qint64 pid = env.addAgent(false);
            env.find(pid)->survivesKill = true;
        });
        expectError(QStringLiteral("unable to KILL daemon"));
        quitting.controller->startDaemonIfRequiredAndConnectToDatabase(false);
        QCOMPARE(quitting.environment->events, QStringList{"kill 100"}); // no relaunch
        QCOMPARE(quitting.delegate.told, 1);
    }

    void anAgentOnItsWayOutIsAwaitedUntilItIsGone_data()
    {
        QTest::addColumn<bool>("answers");
        QTest::addColumn<QStringList>("events");
        QTest::newRow("ended by request") << true << QStringList{"test 100", "terminate 100"};
        QTest::newRow("ended by kill") << false << QStringList{"kill 100"};
    }

    void anAgentOnItsWayOutIsAwaitedUntilItIsGone()
    {
        QFETCH(bool, answers);
        QFETCH(QStringList, events);
        Rig rig(AgentUsage::never, [answers](FakeAgentEnvironment& env) { env.find(env.addAgent(answers))->lingersMs = 700; });
        QVERIFY(rig.controller->terminateIfRunning());
        QCOMPARE(rig.environment->events, events);
        QVERIFY(rig.environment->agents.isEmpty());
        QVERIFY(rig.environment->sleptMs >= 700);
    }

    void aFailedLaunchLeavesTheAgentAbsent()
    {
        Rig rig(AgentUsage::always, [](FakeAgentEnvironment& env) { env.launchFails = true; });
        expectError(QStringLiteral("error launching application: no such program"));
        rig.controller->startDaemonIfRequiredAndConnectToDatabase(false);
        QCOMPARE(rig.delegate.told, 1);
        QVERIFY(rig.environment->agents.isEmpty());
    }

    void twoAgentsOfOursAreBothEnded()
    {
        Rig rig(AgentUsage::always, [](FakeAgentEnvironment& env) {
            env.addAgent(true);
            env.addAgent(false);
        });
        expectError(QStringLiteral("there is more than one daemon running"));
        rig.controller->terminateIncompatibleDaemons();
        QVERIFY(rig.environment->agents.isEmpty());
        QCOMPARE(rig.environment->events, (QStringList{"test 100", "terminate 100", "kill 101"}));
    }

    void oneAgentOfOursIsLeftAlone()
    {
        Rig rig(AgentUsage::always, [](FakeAgentEnvironment& env) { env.addAgent(); });
        rig.controller->terminateIncompatibleDaemons();
        QCOMPARE(rig.environment->agents.size(), 1);
        QVERIFY(rig.environment->events.isEmpty());
    }

    void anAgentOfAnotherInstallationIsReportedNotEnded()
    {
        const QString elsewhere = QStringLiteral("/usr/local/old/LorvendaleAgent");
        Rig rig(AgentUsage::always, [&elsewhere](FakeAgentEnvironment& env) { env.addAgent(true, elsewhere); });
        expectError(QStringLiteral("found daemon that is not part of the diary bundle"));
        expectError(QStringLiteral("the agent '%1' is left running: only this installation's own agent is ended").arg(elsewhere));
        rig.controller->terminateIncompatibleDaemons();
        QCOMPARE(rig.environment->agents.size(), 1);
        QVERIFY(rig.environment->events.isEmpty());

        // It does not count as our agent: ours is launched beside it.
        rig.controller->startDaemonIfRequiredAndConnectToDatabase(false);
        QCOMPARE(rig.environment->events, QStringList{"launch disconnect"});
    }

    void ourAgentBesideAnotherInstallationsKeepsRunning()
    {
        const QString elsewhere = QStringLiteral("/opt/other-build/LorvendaleAgent");
        Rig rig(AgentUsage::always, [&elsewhere](FakeAgentEnvironment& env) {
            env.addAgent();
            env.addAgent(true, elsewhere);
        });
        expectError(QStringLiteral("there is more than one daemon running"));
        expectError(QStringLiteral("the agent '%1' is left running: only this installation's own agent is ended").arg(elsewhere));
        rig.controller->terminateIncompatibleDaemons();
        QCOMPARE(rig.environment->agents.size(), 2);
        QVERIFY(rig.environment->events.isEmpty());
    }

    void theLoginItemFollowsAgentUsage_data()
    {
        QTest::addColumn<QVariant>("usage");
        QTest::addColumn<bool>("loginItem");
        QTest::newRow("Always") << QVariant(AgentUsage::always) << true;
        QTest::newRow("missing") << QVariant() << true;
        QTest::newRow("Only") << QVariant(AgentUsage::onlyWhenLorvendaleIsRunning) << false;
        QTest::newRow("Never") << QVariant(AgentUsage::never) << false;
    }

    void theLoginItemFollowsAgentUsage()
    {
        QFETCH(QVariant, usage);
        QFETCH(bool, loginItem);
        // An item of the agent's name elsewhere is replaced or removed either way.
        QVERIFY(sys::LoginItems().add(QStringLiteral("/usr/local/old/LorvendaleAgent")));
        Rig rig(usage);
        QCOMPARE(loginItemPaths(), loginItem ? QStringList{FakeAgentEnvironment::agentPath} : QStringList{});
    }

    void changesOfAgentUsageWhileRunning()
    {
        Rig rig(AgentUsage::onlyWhenLorvendaleIsRunning);
        rig.controller->startDaemonIfRequiredAndConnectToDatabase(false);
        QCOMPARE(rig.environment->events, QStringList{"launch disconnect"});
        QVERIFY(loginItemPaths().isEmpty());

        rig.environment->events.clear();
        rig.usage->change(AgentUsage::never);
        QCOMPARE(rig.environment->events, (QStringList{"test 100", "terminate 100"}));
        QVERIFY(rig.environment->agents.isEmpty());

        rig.environment->events.clear();
        rig.usage->change(AgentUsage::always);
        QCOMPARE(rig.environment->events, QStringList{"launch disconnect"});
        QCOMPARE(loginItemPaths(), QStringList{FakeAgentEnvironment::agentPath});
        QCOMPARE(rig.delegate.told, 1);
    }

    void changesBeforeTheHandOverOnlyMoveTheLoginItem()
    {
        Rig rig(AgentUsage::never);
        rig.usage->change(AgentUsage::always);
        QVERIFY(rig.environment->events.isEmpty());
        QCOMPARE(loginItemPaths(), QStringList{FakeAgentEnvironment::agentPath});
    }

    void followsTheSettingWrittenByAnotherNode()
    {
        ConfigurationNode general(AgentUsage::nodeKey);
        general.setValue(AgentUsage::onlyWhenLorvendaleIsRunning, AgentUsage::key);
        CountingDelegate delegate;
        auto environment = std::make_unique<FakeAgentEnvironment>();
        FakeAgentEnvironment* env = environment.get();
        DaemonController controller(&delegate, std::make_unique<GeneralConfigurationAgentUsage>(), std::move(environment));
        QVERIFY(loginItemPaths().isEmpty());
        controller.startDaemonIfRequiredAndConnectToDatabase(false);
        QCOMPARE(env->events, QStringList{"launch disconnect"});

        // The preference window writes through a node of its own.
        general.setValue(AgentUsage::always, AgentUsage::key);
        QTRY_COMPARE(loginItemPaths(), QStringList{FakeAgentEnvironment::agentPath});
        general.setValue(AgentUsage::never, AgentUsage::key);
        QTRY_VERIFY(loginItemPaths().isEmpty());
        QTRY_VERIFY(env->agents.isEmpty());

        controller.dispose();
        // A setting that still follows: once it heard the change, the disposed controller would have.
        GeneralConfigurationAgentUsage witness;
        int witnessed = 0;
        witness.setChangeHandler([&witnessed] { ++witnessed; });
        general.setValue(AgentUsage::always, AgentUsage::key);
        QTRY_VERIFY(witnessed > 0);
        QVERIFY(loginItemPaths().isEmpty());
        general.dispose();
    }

    void theDelegateMayEndTheControllerInsideItsCall_data()
    {
        QTest::addColumn<QString>("site");
        QTest::newRow("told at once") << QStringLiteral("at once");
        QTest::newRow("from the timeout's slot") << QStringLiteral("timeout");
        QTest::newRow("from the agent's confirmation") << QStringLiteral("confirmation");
    }

    // As the program's ending does: the controller is disposed inside the delegate's call and
    // deleted on a later turn; whatever runs below the call still finds it.
    void theDelegateMayEndTheControllerInsideItsCall()
    {
        QFETCH(QString, site);
        struct Ending : DaemonControllerDelegate {
            std::unique_ptr<DaemonController> controller;
            QPointer<DaemonController> watched;
            int told = 0;
            void daemonControllerFinishedDisconnectingDaemonFromDatabase(DaemonController*) override
            {
                ++told;
                DisposeCenter::sharedCenter().disposeLater(&controller);
            }
        } delegate;
        auto environment = std::make_unique<FakeAgentEnvironment>();
        FakeAgentEnvironment* env = environment.get();
        if (site != QLatin1String("at once"))
            env->addAgent();
        delegate.controller = std::make_unique<DaemonController>(&delegate, std::make_unique<FakeAgentUsage>(AgentUsage::always), std::move(environment));
        delegate.watched = delegate.controller.get();
        delegate.controller->setDisconnectTimeout(std::chrono::milliseconds(20));

        if (site == QLatin1String("timeout"))
            expectError(QStringLiteral("timeout while waiting for daemon"));
        delegate.controller->startDaemonIfRequiredAndConnectToDatabase(false);
        if (site == QLatin1String("confirmation"))
            env->confirmFrom(100);
        QTRY_COMPARE(delegate.told, 1);
        QVERIFY(!delegate.controller);
        QTRY_VERIFY(!delegate.watched);
        QCOMPARE(delegate.told, 1);
    }

    void disposeEndsObservingAndWaiting()
    {
        Rig rig(AgentUsage::always, [](FakeAgentEnvironment& env) { env.addAgent(); });
        rig.controller->setDisconnectTimeout(std::chrono::milliseconds(20));
        rig.controller->startDaemonIfRequiredAndConnectToDatabase(false);
        rig.controller->dispose();
        QVERIFY(rig.usage->disposed);
        QVERIFY(!rig.usage->handler);
        QVERIFY(!rig.controller->isWaitingForDisconnect());
        rig.environment->confirmFrom(100);
        QCOMPARE(rig.delegate.told, 0);
        QCOMPARE(rig.environment->events.size(), 2);
    }
};

LORVENDALE_TEST_MAIN(DaemonControllerTest)
#include "tst_daemoncontroller.moc"
