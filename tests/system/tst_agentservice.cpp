#include "TestAgentFixture.h"
#include "support/LogWatch.h"
#include "support/TestEnvironment.h"

#include "platform/system/AgentService.h"
#include "platform/system/DaemonCommunication.h"
#include "platform/system/DaemonCommunicationProxy.h"
#include "platform/system/DisconnectCallbackReceiver.h"

#include <QApplication>
#include <QDBusConnectionInterface>
#include <QSignalSpy>
#include <QTest>

using sys::DaemonCommunicationProxy;

class AgentServiceTest : public QObject {
    Q_OBJECT

private:
    static QDBusConnection bus() { return QDBusConnection::sessionBus(); }

    static std::unique_ptr<DaemonCommunicationProxy> connect(QString* why = nullptr)
    {
        return DaemonCommunicationProxy::connectToAgent(bus(), testagent::Fixture::agentPath(), why);
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (!bus().isConnected())
            QSKIP("no session bus (run the tests under dbus-run-session)");
    }

    void noAgentMeansNoProxyAndNoError()
    {
        testagent::Fixture fixture;
        QString why = QStringLiteral("unchanged");
        QVERIFY(!connect(&why));
        QVERIFY(why.isEmpty());
    }

    void requestsReachTheAgentInOrder()
    {
        testagent::Fixture fixture;
        const qint64 agent = fixture.startAgent();
        QVERIFY(fixture.waitForRecord(agent, QStringLiteral("registered")));
        const std::unique_ptr<DaemonCommunicationProxy> proxy = connect();
        QVERIFY(proxy);
        QCOMPARE(proxy->agentBusName(), bus().interface()->serviceOwner(sys::AgentService::serviceName).value());

        sys::DisconnectCallbackReceiver receiver(bus());
        QVERIFY(receiver.isRegistered());
        receiver.expectCallFrom(proxy->agentBusName());
        QSignalSpy confirmed(&receiver, &sys::DisconnectCallbackReceiver::confirmed);

        QVERIFY(proxy->connectToDatabase());
        QVERIFY(proxy->disconnectFromDatabase(receiver.callbackBusName()));
        QTRY_COMPARE(confirmed.size(), 1);
        QVERIFY(fixture.hasRecord(agent, QStringLiteral("callback-sent")));
        QCOMPARE(fixture.recordsOf(agent).mid(2),
                 (QStringList{QStringLiteral("test"), QStringLiteral("connectToDatabase"),
                              QStringLiteral("disconnectFromDatabase ") + receiver.callbackBusName(), QStringLiteral("callback-sent")}));

        QVERIFY(proxy->terminate());
        QVERIFY(fixture.waitForRecord(agent, QStringLiteral("ended")));
        QString why;
        QTRY_VERIFY(!proxy->test(&why));
        QVERIFY(why.contains(QStringLiteral("no longer serves")));
    }

    void aDisconnectWithoutCallbackNameIsNotConfirmed()
    {
        testagent::Fixture fixture;
        const qint64 agent = fixture.startAgent();
        QVERIFY(fixture.waitForRecord(agent, QStringLiteral("registered")));
        const auto proxy = connect();
        QVERIFY(proxy);
        QVERIFY(proxy->disconnectFromDatabase(QString()));
        // A disconnect with a name is confirmed after it: then only that one was.
        sys::DisconnectCallbackReceiver receiver(bus());
        QVERIFY(proxy->disconnectFromDatabase(receiver.callbackBusName()));
        QVERIFY(fixture.waitForRecord(agent, QStringLiteral("callback-sent")));
        QCOMPARE(fixture.recordsOf(agent).count(QStringLiteral("callback-sent")), 1);
    }

    void theAgentHearsOnlyOurMainProgram()
    {
        testagent::Fixture fixture;
        fixture.setAcceptedCaller(testagent::Fixture::mainProgramPath());
        const qint64 agent = fixture.startAgent();
        QVERIFY(fixture.waitForRecord(agent, QStringLiteral("registered")));
        const auto proxy = connect();
        QVERIFY(proxy);
        QVERIFY(proxy->terminate());
        QVERIFY(proxy->connectToDatabase());
        QVERIFY(proxy->disconnectFromDatabase(bus().baseService()));
        QVERIFY(proxy->test());
        // Requests of one sender arrive in order: the last test is heard after the refusals.
        QTRY_COMPARE(fixture.recordsOf(agent).count(QStringLiteral("test")), 2);
        QCOMPARE(fixture.recordsOf(agent).mid(2), (QStringList{QStringLiteral("test"), QStringLiteral("test")}));
    }

    void theMainProgramTalksOnlyToOurAgent()
    {
        testagent::Fixture fixture;
        const qint64 agent = fixture.startAgent();
        QVERIFY(fixture.waitForRecord(agent, QStringLiteral("registered")));
        QString why;
        QVERIFY(!DaemonCommunicationProxy::connectToAgent(bus(), testagent::Fixture::mainProgramPath(), &why));
        QVERIFY(why.contains(QStringLiteral("not the agent program")));
        QVERIFY(!fixture.hasRecord(agent, QStringLiteral("test")));
    }

    void aMuteAgentOffersNoService()
    {
        testagent::Fixture fixture;
        fixture.setMode(QStringLiteral("mute"));
        const qint64 agent = fixture.startAgent();
        QVERIFY(fixture.waitForRecord(agent, QStringLiteral("mute")));
        QVERIFY(!connect());
    }

    void aSecondAgentCannotTakeTheName()
    {
        testagent::Fixture fixture;
        const qint64 first = fixture.startAgent();
        QVERIFY(fixture.waitForRecord(first, QStringLiteral("registered")));
        const qint64 second = fixture.startAgent();
        QVERIFY(fixture.waitForRecord(second, QStringLiteral("not-registered")));
        const auto proxy = connect();
        QVERIFY(proxy);
        QVERIFY(fixture.waitForRecord(first, QStringLiteral("test")));
        QVERIFY(!fixture.hasRecord(second, QStringLiteral("test")));
    }

    void theCallBackIsHeardOnlyFromTheAgentThatWasAsked()
    {
        sys::DisconnectCallbackReceiver receiver(bus());
        QVERIFY(receiver.isRegistered());
        QSignalSpy confirmed(&receiver, &sys::DisconnectCallbackReceiver::confirmed);
        QDBusConnection stranger = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("stranger"));
        QVERIFY(stranger.isConnected());

        QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("refused 'disconnectedFromDatabase' from %1: it was not asked").arg(stranger.baseService())));
        // The refusal is logged as the call-back arrives: the log tells when it has.
        const testsupport::LogWatch refusals(QStringLiteral("refused 'disconnectedFromDatabase'"));
        receiver.expectCallFrom(QStringLiteral(":1.999999"));
        QVERIFY(sys::sendDisconnectedFromDatabase(stranger, receiver.callbackBusName()));
        QTRY_VERIFY(refusals.seen());
        QCOMPARE(confirmed.size(), 0);

        receiver.expectCallFrom(stranger.baseService());
        QVERIFY(sys::sendDisconnectedFromDatabase(stranger, receiver.callbackBusName()));
        QTRY_COMPARE(confirmed.size(), 1);
        QDBusConnection::disconnectFromBus(QStringLiteral("stranger"));
    }
};

LORVENDALE_TEST_MAIN(AgentServiceTest)
#include "tst_agentservice.moc"
