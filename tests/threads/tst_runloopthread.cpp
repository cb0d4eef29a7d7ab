#include "support/Gate.h"
#include "support/TestEnvironment.h"

#include "Core/threads/RunLoopThread.h"

#include <QCoreApplication>
#include <QSemaphore>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace {

using testsupport::Gate;

} // namespace

class RunLoopThreadTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void staysAliveAndRunsWorkInOrderOnItsOwnThread()
    {
        const auto thread = RunLoopThread::threadWithRunLoop();
        QTest::qWait(50);
        QVERIFY(thread->thread()->isRunning());
        QVERIFY(!thread->isStopped());

        QList<int> order;
        QList<QThread*> places;
        for (int step = 0; step < 20; ++step) {
            QVERIFY(thread->perform([&order, &places, step]() {
                order.append(step);
                places.append(QThread::currentThread());
            }));
        }
        QVERIFY(thread->performAndWait([] {}));
        QCOMPARE(order.size(), 20);
        for (int step = 0; step < 20; ++step) {
            QCOMPARE(order.at(step), step);
            QCOMPARE(places.at(step), thread->thread());
        }
        QVERIFY(places.first() != QThread::currentThread());
    }

    void tableKeepsRemovesAndMissesObjects()
    {
        const auto thread = RunLoopThread::threadWithRunLoop();
        QVERIFY(!thread->objectForKey(QStringLiteral("missing")).isValid());
        thread->setObject(QStringLiteral("value"), QStringLiteral("key"));
        QCOMPARE(thread->objectForKey(QStringLiteral("key")).toString(), QStringLiteral("value"));
        thread->setObject(QVariant(), QStringLiteral("key"));
        QVERIFY(!thread->objectForKey(QStringLiteral("key")).isValid());
    }

    void tableReadsSeeWorkHandedBefore()
    {
        // A read hops behind the work already handed, so it sees what that work stored.
        const auto thread = RunLoopThread::threadWithRunLoop();
        RunLoopThread* raw = thread.get();
        for (int step = 1; step <= 50; ++step)
            thread->perform([raw, step]() { raw->setObject(step, QStringLiteral("last")); });
        QCOMPARE(thread->objectForKey(QStringLiteral("last")).toInt(), 50);
    }

    void tableAnswersManyThreadsAtOnce()
    {
        const auto thread = RunLoopThread::threadWithRunLoop();
        constexpr int writers = 6;
        constexpr int keysEach = 200;
        std::atomic<int> mismatches{0};
        std::vector<std::thread> clients;
        for (int writer = 0; writer < writers; ++writer) {
            clients.emplace_back([&thread, &mismatches, writer]() {
                for (int key = 0; key < keysEach; ++key) {
                    const QString name = QStringLiteral("%1-%2").arg(writer).arg(key);
                    thread->setObject(key, name);
                    if (thread->objectForKey(name).toInt() != key)
                        ++mismatches;
                }
            });
        }
        for (std::thread& client : clients)
            client.join();
        QCOMPARE(mismatches.load(), 0);
        int found = 0;
        for (int writer = 0; writer < writers; ++writer) {
            for (int key = 0; key < keysEach; ++key)
                found += thread->objectForKey(QStringLiteral("%1-%2").arg(writer).arg(key)).isValid() ? 1 : 0;
        }
        QCOMPARE(found, writers * keysEach);
    }

    void stopEndsAfterTheRunningRequest()
    {
        const auto thread = RunLoopThread::threadWithRunLoop();
        Gate gate;
        std::atomic<bool> runningFinished{false};
        std::atomic<bool> lateWorkRan{false};
        thread->perform([&]() {
            gate.enterAndWait();
            runningFinished = true;
        });
        QVERIFY(gate.waitUntilEntered());
        thread->stopLoop();
        thread->perform([&]() { lateWorkRan = true; });
        QVERIFY(!thread->isStopped());
        gate.open();
        thread->waitForExit();
        QVERIFY(runningFinished);
        QVERIFY(thread->isStopped());
        QVERIFY(!lateWorkRan);
    }

    void stoppedThreadRefusesWorkAndHopsWithoutHanging()
    {
        const auto thread = RunLoopThread::threadWithRunLoop();
        thread->setObject(1, QStringLiteral("kept"));
        thread->stopLoop();
        thread->waitForExit();
        QVERIFY(thread->isStopped());
        QVERIFY(!thread->perform([] {}));
        bool ran = false;
        QVERIFY(!thread->performAndWait([&ran]() { ran = true; }));
        QVERIFY(!ran);
        QVERIFY(!thread->objectForKey(QStringLiteral("kept")).isValid());
    }

    void waitingCallersAreReleasedWhenTheLoopEnds()
    {
        // A synchronous hop queued behind a stop must come back, not wait for ever.
        const auto thread = RunLoopThread::threadWithRunLoop();
        Gate gate;
        thread->perform([&gate]() { gate.enterAndWait(); });
        QVERIFY(gate.waitUntilEntered());
        thread->stopLoop();
        std::atomic<int> answered{0};
        std::atomic<bool> ran{false};
        std::thread waiter([&]() {
            answered = thread->performAndWait([&ran]() { ran = true; }) ? 1 : 2;
        });
        QTest::qWait(50);
        QCOMPARE(answered.load(), 0);
        gate.open();
        waiter.join();
        QCOMPARE(answered.load(), 2);
        QVERIFY(!ran);
    }

    void stopFromTheThreadItselfSkipsLaterWork()
    {
        const auto thread = RunLoopThread::threadWithRunLoop();
        RunLoopThread* raw = thread.get();
        std::atomic<bool> afterStopInSameRequest{false};
        std::atomic<bool> laterRequest{false};
        Gate gate;
        thread->perform([&]() {
            gate.enterAndWait();
            raw->stopLoop();
            afterStopInSameRequest = true;
        });
        QVERIFY(gate.waitUntilEntered());
        thread->perform([&]() { laterRequest = true; });
        gate.open();
        thread->waitForExit();
        QVERIFY(afterStopInSameRequest);
        QVERIFY(!laterRequest);
    }

    void timersFireOnTheThread()
    {
        const auto thread = RunLoopThread::threadWithRunLoop();
        std::unique_ptr<QTimer> timer;
        std::atomic<int> ticks{0};
        std::atomic<QThread*> tickPlace{nullptr};
        thread->performAndWait([&]() {
            timer = std::make_unique<QTimer>();
            timer->setInterval(10);
            QObject::connect(timer.get(), &QTimer::timeout, [&]() {
                tickPlace = QThread::currentThread();
                ++ticks;
            });
            timer->start();
        });
        QTRY_VERIFY(ticks >= 3);
        QCOMPARE(tickPlace.load(), thread->thread());
        thread->performAndWait([&timer]() { timer.reset(); });
    }

    void lettingGoJoinsTheThread()
    {
        auto thread = RunLoopThread::threadWithRunLoop();
        QPointer<QThread> qthread = thread->thread();
        std::atomic<bool> ran{false};
        thread->perform([&ran]() {
            QThread::msleep(30);
            ran = true;
        });
        thread.reset();
        QVERIFY(ran);
        QVERIFY(qthread.isNull());
    }

    void lastOwnerMayLetGoOnTheThreadItself()
    {
        auto thread = RunLoopThread::threadWithRunLoop();
        QPointer<QThread> qthread = thread->thread();
        auto holder = std::make_shared<std::shared_ptr<RunLoopThread>>(thread);
        thread.reset();
        RunLoopThread* raw = holder->get();
        raw->perform([holder]() { holder->reset(); });
        QTRY_VERIFY(qthread.isNull());
    }
};

LORVENDALE_TEST_CORE_MAIN(RunLoopThreadTest)
#include "tst_runloopthread.moc"
