#include "support/TestEnvironment.h"

#include "support/ChildProcess.h"
#include "support/TerminationCheck.h"

#include "platform/system/KeyboardModifiers.h"
#include "platform/system/NotificationWaiter.h"
#include "platform/system/ProcessList.h"
#include "platform/system/TerminationSignals.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <csignal>

namespace KeyboardModifiers = sys::KeyboardModifiers;

// Keyboard state at launch, termination signals and waiting for notifications.
class SystemEventsTest : public QObject {
    Q_OBJECT

    // Ends the child whatever its mode: those that wait end with their input, the busy one by
    // the signal.
    static void endChild(QProcess& child)
    {
        child.closeWriteChannel();
        testsupport::endProcess(child);
    }

    // The child program in the mode, once it says it is ready.
    static bool startChild(QProcess& child, const QString& mode)
    {
        child.start(QStringLiteral(TERMINATION_CHILD), {mode});
        return child.waitForStarted() && QTest::qWaitFor([&child] { return child.canReadLine() || child.state() != QProcess::Running; }, 30000)
            && child.readLine() == "ready\n";
    }

private Q_SLOTS:
    void cleanup()
    {
        qunsetenv(KeyboardModifiers::overrideVariable);
    }

    void modifierStandIn_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("option");
        QTest::addColumn<bool>("shift");
        QTest::newRow("none") << QByteArray("none") << false << false;
        QTest::newRow("empty") << QByteArray("") << false << false;
        QTest::newRow("alt") << QByteArray("alt") << true << false;
        QTest::newRow("option") << QByteArray("Option") << true << false;
        QTest::newRow("shift") << QByteArray("shift") << false << true;
        QTest::newRow("both, with blanks") << QByteArray(" shift , alt ") << true << true;
        QTest::newRow("control only") << QByteArray("control") << false << false;
    }

    void modifierStandIn()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, option);
        QFETCH(bool, shift);
        qputenv(KeyboardModifiers::overrideVariable, text);
        QCOMPARE(KeyboardModifiers::optionKeyHeld(), option);
        QCOMPARE(KeyboardModifiers::shiftKeyHeld(), shift);
    }

    void noKeysWithoutAStandInOnTheOffscreenPlatform()
    {
        QCOMPARE(KeyboardModifiers::current(), Qt::KeyboardModifiers());
    }

    void terminationSignalsArriveOnTheMainThread_data()
    {
        QTest::addColumn<int>("signalNumber");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
    }

    void terminationSignalsArriveOnTheMainThread()
    {
        QFETCH(int, signalNumber);
        QList<int> handled;
        Qt::HANDLE handlerThread = nullptr;
        sys::TerminationSignals signals([&](int number) {
            handled.append(number);
            handlerThread = QThread::currentThreadId();
        });
        QVERIFY(signals.isActive());
        ::raise(signalNumber);
        QTRY_COMPARE(handled, QList<int>{signalNumber});
        QCOMPARE(handlerThread, QThread::currentThreadId());
    }

    void onlyOneHandlerPerProcess()
    {
        sys::TerminationSignals first([](int) {});
        QTest::ignoreMessage(QtWarningMsg, "termination signals are already handled in this process");
        sys::TerminationSignals second([](int) {});
        QVERIFY(first.isActive());
        QVERIFY(!second.isActive());
    }

    // Another program's signal comes as this one ends itself (a copy giving way to a newer one):
    // it ends with its own status, not by the signal's default action.
    void aSignalAfterTheHandlerWentLeavesTheEndingProgramItsStatus()
    {
        QProcess child;
        const auto end = qScopeGuard([&child] { endChild(child); });
        QVERIFY(startChild(child, QStringLiteral("after-handler")));
        ::kill(pid_t(child.processId()), SIGTERM);
        child.closeWriteChannel();
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
    }

    // Whether a process takes SIGTERM yet: one that neither catches nor holds it back would be
    // ended by force.
    void aProcessIsSeenToTakeTheSignalOnceItHandlesIt_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("takes");
        QTest::newRow("default action") << QStringLiteral("default") << false;
        QTest::newRow("ignored") << QStringLiteral("stubborn") << false;
        QTest::newRow("handled") << QStringLiteral("busy") << true;
        QTest::newRow("after its handler went") << QStringLiteral("after-handler") << true;
    }

    void aProcessIsSeenToTakeTheSignalOnceItHandlesIt()
    {
        QFETCH(QString, mode);
        QFETCH(bool, takes);
        QProcess child;
        const auto end = qScopeGuard([&child] { endChild(child); });
        QVERIFY(startChild(child, mode));
        const std::optional<sys::ProcessRecord> record = sys::ProcessList::process(child.processId());
        QVERIFY(record);
        QCOMPARE(record->takesTerminationSignal, takes);
    }

    // The check that other suites use on programs busy with a big input.
    void terminateWithinTellsHowTheProgramEnded_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("clean");
        QTest::addColumn<QString>("said");
        QTest::newRow("busy, handling it") << QStringLiteral("busy") << true << QStringLiteral("ended with status 0");
        QTest::newRow("by the default action") << QStringLiteral("default") << false << QStringLiteral("ended by a signal");
        QTest::newRow("ignoring it") << QStringLiteral("stubborn") << false << QStringLiteral("still running");
    }

    void terminateWithinTellsHowTheProgramEnded()
    {
        QFETCH(QString, mode);
        QFETCH(bool, clean);
        QFETCH(QString, said);
        QProcess child;
        const auto end = qScopeGuard([&child] { endChild(child); });
        QVERIFY(startChild(child, mode));
        const testsupport::TerminationOutcome outcome = testsupport::terminateWithin(child, std::chrono::milliseconds(clean ? 2000 : 500));
        QCOMPARE(outcome.endedCleanly(), clean);
        QVERIFY2(outcome.description().contains(said), qPrintable(outcome.description()));
        // A program that outlived its time was ended all the same.
        QCOMPARE(child.state(), QProcess::NotRunning);
    }

    void waitsForANotification()
    {
        foundation::NotificationCenter center;
        int sender = 0;
        QTimer::singleShot(50, [&] {
            center.post(QStringLiteral("Other"), &sender);
            center.post(QStringLiteral("Done"), nullptr);
            center.post(QStringLiteral("Done"), &sender, {{QStringLiteral("k"), 1}});
        });
        const auto received = sys::NotificationWaiter::waitForNotification(QStringLiteral("Done"), &sender, center, 5.0);
        QVERIFY(received.has_value());
        QCOMPARE(received->userInfo.value(QStringLiteral("k")).toInt(), 1);
        QCOMPARE(center.observerCount(), 0);
    }

    void givesUpAfterItsTime()
    {
        foundation::NotificationCenter center;
        QElapsedTimer clock;
        clock.start();
        QVERIFY(!sys::NotificationWaiter::waitForNotification(QStringLiteral("Never"), nullptr, center, 0.2));
        QVERIFY(clock.elapsed() >= 200);
        QVERIFY(clock.elapsed() < 3000);
    }

    void wakesForANotificationPostedOnAnotherThread()
    {
        foundation::NotificationCenter center;
        std::unique_ptr<QThread> poster(QThread::create([&center] {
            QThread::msleep(50);
            center.post(QStringLiteral("Done"));
        }));
        poster->start();
        QElapsedTimer clock;
        clock.start();
        QVERIFY(sys::NotificationWaiter::waitForNotification(QStringLiteral("Done"), nullptr, center, 0).has_value());
        QVERIFY(clock.elapsed() < 3000);
        poster->wait();
    }
};

LORVENDALE_TEST_MAIN(SystemEventsTest)
#include "tst_systemevents.moc"
