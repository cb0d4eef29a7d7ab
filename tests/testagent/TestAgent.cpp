// A stand-in for our two programs in tests. Built as "LorvendaleAgent" it serves the agent's
// remote service and records every request; built as "Lorvendale" it only runs until it is
// ended. Its behaviour comes from the environment (see TestAgentBehaviour.h), because the
// programs under test start it with nothing but the agent's own launch options.
#include "TestAgentBehaviour.h"

#include "platform/system/DaemonCommunication.h"
#include "platform/system/InstallLayout.h"
#include "platform/system/TerminationSignals.h"

#include <QCoreApplication>
#include <QFile>
#include <QTimer>

#include <csignal>
#include <unistd.h>

namespace {

class Recorder {
public:
    explicit Recorder(QString path) : m_path(std::move(path)) {}

    void record(const QString& what) const
    {
        if (m_path.isEmpty())
            return;
        QFile log(m_path);
        if (!log.open(QIODevice::WriteOnly | QIODevice::Append))
            return;
        log.write(QStringLiteral("%1 %2\n").arg(::getpid()).arg(what).toUtf8());
    }

private:
    QString m_path;
};

class Agent : public QObject, public sys::DaemonCommunication {
public:
    Agent(const Recorder& recorder, const testagent::Behaviour& behaviour)
        : m_recorder(recorder)
        , m_behaviour(behaviour)
    {
    }

    void test() override { m_recorder.record(QStringLiteral("test")); }

    void terminate() override
    {
        m_recorder.record(QStringLiteral("terminate"));
        if (!m_behaviour.stubborn)
            QCoreApplication::quit();
    }

    void connectToDatabase() override { m_recorder.record(QStringLiteral("connectToDatabase")); }

    void disconnectFromDatabase(const QString& callbackBusName) override
    {
        m_recorder.record(QStringLiteral("disconnectFromDatabase %1").arg(callbackBusName));
        if (m_behaviour.silent || callbackBusName.isEmpty())
            return;
        QTimer::singleShot(m_behaviour.callbackDelayMs, this, [this, callbackBusName] {
            const bool sent = sys::sendDisconnectedFromDatabase(QDBusConnection::sessionBus(), callbackBusName);
            m_recorder.record(sent ? QStringLiteral("callback-sent") : QStringLiteral("callback-failed"));
        });
    }

private:
    const Recorder& m_recorder;
    const testagent::Behaviour& m_behaviour;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const testagent::Behaviour behaviour = testagent::Behaviour::fromEnvironment();
    const Recorder recorder(qEnvironmentVariable(testagent::logVariable));
    recorder.record(QStringLiteral("started %1 %2").arg(QCoreApplication::applicationName(), app.arguments().mid(1).join(QLatin1Char(' '))));

    sys::TerminationSignals signals([&recorder](int signalNumber) {
        recorder.record(QStringLiteral("signal %1").arg(signalNumber));
        QCoreApplication::quit();
    });
    // A stubborn agent outlives "/bin/kill" and the terminate request.
    if (behaviour.stubborn)
        std::signal(SIGTERM, SIG_IGN);

    Agent agent(recorder, behaviour);
    if (QCoreApplication::applicationName() == sys::InstallLayout::agentProgramName) {
        const QString caller = behaviour.acceptedCaller.isEmpty() ? sys::InstallLayout::mainProgramPath() : behaviour.acceptedCaller;
        auto* adaptor = new sys::DaemonCommunicationAdaptor(agent, caller, &agent);
        if (behaviour.mute)
            recorder.record(QStringLiteral("mute"));
        else
            recorder.record(adaptor->registerService() ? QStringLiteral("registered") : QStringLiteral("not-registered"));
    }
    const int status = app.exec();
    recorder.record(QStringLiteral("ended"));
    return status;
}
