#include "support/TestEnvironment.h"

#include "platform/system/KeyboardModifiers.h"
#include "platform/system/NotificationWaiter.h"
#include "platform/system/TerminationSignals.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <csignal>

namespace KeyboardModifiers = sys::KeyboardModifiers;

// Keyboard state at launch, termination signals and waiting for notifications.
class SystemEventsTest : public QObject {
    Q_OBJECT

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
