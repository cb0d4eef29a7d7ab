#include "support/TestEnvironment.h"

#include "platform/kestromac/KSAutoResetEvent.h"

#include <QtTest>

#include <atomic>
#include <thread>

class KSAutoResetEventTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void madeUnsignalledTimesOut()
    {
        KSAutoResetEvent event(false);
        QVERIFY(!event.wait(0));
        QVERIFY(!event.wait(20));
    }

    void aSetWhileNobodyWaitsIsKeptForTheNextWaitOnly()
    {
        KSAutoResetEvent event(false);
        event.set();
        event.set();
        QVERIFY(event.wait(0));
        QVERIFY(!event.wait(0));
    }

    void madeSignalledWakesTheFirstWait()
    {
        KSAutoResetEvent event(true);
        QVERIFY(event.wait(0));
        QVERIFY(!event.wait(0));
    }

    void resetTakesBackASignal()
    {
        KSAutoResetEvent event(false);
        event.set();
        event.reset();
        QVERIFY(!event.wait(0));
    }

    void wakesAThreadThatWaits()
    {
        KSAutoResetEvent event(false);
        KSAutoResetEvent waiting(false);
        std::atomic<bool> woken = false;
        std::thread waiter([&] {
            waiting.set();
            woken = event.wait(-1);
        });
        QVERIFY(waiting.wait(10000));
        event.set();
        waiter.join();
        QVERIFY(woken);
        QVERIFY(!event.wait(0));
    }
};

LORVENDALE_TEST_CORE_MAIN(KSAutoResetEventTest)
#include "tst_ksautoresetevent.moc"
