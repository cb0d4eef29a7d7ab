#include "support/Gate.h"
#include "support/TestEnvironment.h"

#include "kit/threads/KSAutoreleasePoolManager.h"
#include "kit/threads/KSThread.h"

#include <QtTest>

#include <atomic>
#include <cerrno>
#include <thread>

namespace {

using testsupport::Gate;

// A thread whose creation the system refuses.
class RefusedThread : public KSThread {
public:
    static std::shared_ptr<KSThread> make(Operation operation) { return makeShared<RefusedThread>(std::move(operation)); }

protected:
    friend class KSThread;
    explicit RefusedThread(Operation operation) : KSThread(std::move(operation)) {}
    int createThread(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*) override { return EAGAIN; }
};

struct Recorder {
    void record(int value)
    {
        received = value;
        threadId = std::this_thread::get_id();
    }
    std::atomic<int> received = 0;
    std::thread::id threadId;
};

} // namespace

class KSThreadTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void runsTheOperationOnItsOwnThreadAndJoinsAfterItReturned()
    {
        std::thread::id ranOn;
        const auto thread = KSThread::create([&ranOn] { ranOn = std::this_thread::get_id(); });
        QVERIFY(!thread->isRunning());
        thread->start();
        thread->join();
        QVERIFY(!thread->isRunning());
        QVERIFY(ranOn != std::thread::id());
        QVERIFY(ranOn != std::this_thread::get_id());
        thread->join(); // a second join returns at once
    }

    void joinOfAThreadNeverStartedReturnsAtOnce()
    {
        bool ran = false;
        const auto thread = KSThread::create([&ran] { ran = true; });
        thread->join();
        QVERIFY(!thread->isRunning());
        QVERIFY(!ran);
    }

    void withoutOperationRunsNothingAndEnds()
    {
        const auto thread = KSThread::startNewThread({});
        thread->join();
        QVERIFY(!thread->isRunning());

        const auto withoutTarget = KSThread::create(&Recorder::record, std::shared_ptr<Recorder>(), 5);
        withoutTarget->start();
        withoutTarget->join();
        QVERIFY(!withoutTarget->isRunning());
    }

    void startNewThreadAnswersAStartedThreadThatIsRunningUntilItsOperationReturns()
    {
        Gate gate;
        const auto thread = KSThread::startNewThread([&gate] { gate.enterAndWait(); });
        QVERIFY(gate.waitUntilEntered());
        QVERIFY(thread->isRunning());
        thread->start(); // started once; a second start makes no second thread
        gate.open();
        thread->join();
        QVERIFY(!thread->isRunning());
    }

    void callsTheTargetsOperationWithTheArgumentAndHoldsTheTarget()
    {
        auto target = std::make_shared<Recorder>();
        const std::weak_ptr<Recorder> watched = target;
        auto thread = KSThread::create(&Recorder::record, std::move(target), 42);
        QVERIFY(!watched.expired());
        thread->start();
        thread->join();
        QCOMPARE(watched.lock()->received.load(), 42);
        QVERIFY(watched.lock()->threadId != std::this_thread::get_id());
        thread.reset();
        QVERIFY(watched.expired());
    }

    void failedCreationIsLoggedAndLeavesTheObjectIdle()
    {
        bool ran = false;
        const auto thread = RefusedThread::make([&ran] { ran = true; });
        QTest::ignoreMessage(QtWarningMsg, "ERROR; return code from pthread_create() is 11");
        thread->start();
        QVERIFY(!thread->isRunning());
        thread->join();
        QVERIFY(!ran);
    }

    void keepsItselfAliveWhenTheOwnerLetsGoEarly()
    {
        Gate gate;
        auto thread = KSThread::startNewThread([&gate] { gate.enterAndWait(); });
        const std::weak_ptr<KSThread> watched = thread;
        QVERIFY(gate.waitUntilEntered());
        thread.reset();
        QVERIFY(!watched.expired());
        gate.open();
        QTRY_VERIFY(watched.expired());
    }

    void operationRunsInsideAPoolThatIsDrainedAtTheEnd()
    {
        auto deferred = std::make_shared<int>(7);
        const std::weak_ptr<int> watched = deferred;
        bool kept = false;
        const auto thread = KSThread::startNewThread([&kept, object = std::move(deferred)]() mutable {
            kept = foundation::AutoreleasePool::autorelease(std::move(object));
        });
        thread->join();
        QVERIFY(kept);
        QVERIFY(watched.expired());
    }

    void poolManagerRecyclesAtTheThreshold_data()
    {
        QTest::addColumn<int>("threshold");
        QTest::addColumn<QList<int>>("recyclingCalls");
        QTest::newRow("three") << 3 << QList<int> {3, 6, 9};
        QTest::newRow("one") << 1 << QList<int> {1, 2, 3, 4, 5, 6, 7, 8, 9};
        QTest::newRow("zero") << 0 << QList<int> {1, 2, 3, 4, 5, 6, 7, 8, 9};
    }

    void poolManagerRecyclesAtTheThreshold()
    {
        QFETCH(int, threshold);
        QFETCH(QList<int>, recyclingCalls);
        foundation::AutoreleasePool outer;
        KSAutoreleasePoolManager manager(threshold);
        QList<int> recycled;
        for (int call = 1; call <= 9; ++call) {
            auto object = std::make_shared<int>(call);
            const std::weak_ptr<int> watched = object;
            QVERIFY(foundation::AutoreleasePool::autorelease(std::move(object)));
            QCOMPARE(foundation::AutoreleasePool::current(), &manager.autoreleasePool());
            manager.increaseCurrentThreshold();
            if (watched.expired())
                recycled.append(call);
        }
        QCOMPARE(recycled, recyclingCalls);
        QCOMPARE(outer.count(), std::size_t(0));
    }

    void poolOutsideAnyPoolDropsAtOnceAndNestedPoolsRestoreTheOuter()
    {
        QVERIFY(!foundation::AutoreleasePool::current());
        auto object = std::make_shared<int>(1);
        const std::weak_ptr<int> watched = object;
        QVERIFY(!foundation::AutoreleasePool::autorelease(std::move(object)));
        QVERIFY(watched.expired());

        foundation::AutoreleasePool outer;
        {
            foundation::AutoreleasePool inner;
            QCOMPARE(foundation::AutoreleasePool::current(), &inner);
        }
        QCOMPARE(foundation::AutoreleasePool::current(), &outer);
    }
};

LORVENDALE_TEST_CORE_MAIN(KSThreadTest)
#include "tst_ksthread.moc"
