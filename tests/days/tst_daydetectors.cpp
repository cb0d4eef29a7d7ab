#include "support/TestEnvironment.h"

#include "MacOS/collectors/days/CurrentDayDetector.h"
#include "MacOS/collectors/days/DayTimeDetector.h"

#include "Core/dates/ClockChangeTracker.h"
#include "platform/foundation/NotificationCenter.h"

#include <QApplication>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace std::chrono_literals;

namespace {

QDateTime at(int day, int hour, int minute = 0, int second = 0)
{
    return QDateTime(QDate(2024, 3, day), QTime(hour, minute, second), Qt::UTC);
}

// A clock the test sets.
struct FakeClock {
    QDateTime now = at(12, 12);
    DiaryClock clock() { return DiaryClock([this] { return now; }); }
};

struct CallBack {
    QDateTime day;
    QDateTime currentDayThen;
    bool dayIsTodayThen = false;
};

// Notes each call-back with what the detector said at that moment.
class DayObserver : public QObject, public CurrentDayObserver {
public:
    QList<CallBack> calls;
    bool raise = false;
    // Counts the call-backs beyond the observer's life.
    std::shared_ptr<int> counter = std::make_shared<int>(0);

    void currentDayDetectorChangedForDay(CurrentDayDetector& detector, const QDateTime& day) override
    {
        ++*counter;
        calls.append({day, detector.currentDay(), detector.isCurrentDay(day)});
        if (raise)
            throw foundation::Exception(QStringLiteral("broken view"));
    }
};

void postClockChange()
{
    foundation::NotificationCenter::defaultCenter().post(ClockChangeTracker::systemClockDidChangeNotification, ClockChangeTracker::notificationObject());
}

} // namespace

class DayDetectorsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The day that stops being today and the one that becomes today each hear it once, and
    // both before currentDay moves on.
    void midnightPasses()
    {
        FakeClock fake;
        fake.now = at(12, 23, 59, 30);
        CurrentDayDetector detector(fake.clock());
        QCOMPARE(detector.currentDay(), at(12, 0));
        QSignalSpy dayChanges(&detector, &CurrentDayDetector::currentDayChanged);
        DayObserver twelfth;
        DayObserver thirteenth;
        DayObserver earlier;
        detector.addObserver(&twelfth, at(12, 0));
        detector.addObserver(&thirteenth, at(13, 0));
        detector.addObserver(&earlier, at(10, 0));
        detector.check();
        QVERIFY(twelfth.calls.isEmpty() && thirteenth.calls.isEmpty());
        QCOMPARE(dayChanges.size(), 0);

        fake.now = at(13, 0, 0, 30);
        detector.check();
        QCOMPARE(twelfth.calls.size(), 1);
        QCOMPARE(twelfth.calls.first().day, at(12, 0));
        QVERIFY(!twelfth.calls.first().dayIsTodayThen);
        QCOMPARE(twelfth.calls.first().currentDayThen, at(12, 0));
        QCOMPARE(thirteenth.calls.size(), 1);
        QVERIFY(thirteenth.calls.first().dayIsTodayThen);
        QCOMPARE(thirteenth.calls.first().currentDayThen, at(12, 0));
        QVERIFY(earlier.calls.isEmpty());
        QCOMPARE(dayChanges.size(), 1);
        QCOMPARE(detector.currentDay(), at(13, 0));

        // Nothing more until the day changes again.
        detector.check();
        QCOMPARE(twelfth.calls.size() + thirteenth.calls.size(), 2);
        QCOMPARE(dayChanges.size(), 1);

        // The clock set back across midnight: the same news in reverse, at once.
        fake.now = at(12, 22);
        postClockChange();
        QCOMPARE(twelfth.calls.size(), 2);
        QVERIFY(twelfth.calls.last().dayIsTodayThen);
        QCOMPARE(thirteenth.calls.size(), 2);
        QVERIFY(!thirteenth.calls.last().dayIsTodayThen);
        QCOMPARE(dayChanges.size(), 2);
        QCOMPARE(detector.currentDay(), at(12, 0));
    }

    // A registered date with a time of day counts by its calendar day and is removed only by
    // the same date.
    void registrationsAndRemovals()
    {
        FakeClock fake;
        CurrentDayDetector detector(fake.clock());
        DayObserver observer;
        const QDateTime afternoon = at(12, 15, 30);
        QVERIFY(detector.isCurrentDay(afternoon));
        detector.addObserver(&observer, afternoon);
        detector.addObserver(&observer, afternoon);
        detector.addObserver(&observer, at(14, 0));
        detector.removeObserver(&observer, at(12, 0));
        QVERIFY(detector.hasObserver(&observer));

        fake.now = at(13, 9);
        detector.check();
        QCOMPARE(observer.calls.size(), 1);
        QCOMPARE(observer.calls.first().day, afternoon);

        detector.removeObserver(&observer, afternoon);
        QVERIFY(detector.hasObserver(&observer));
        detector.removeObserver(&observer, at(14, 0));
        QVERIFY(!detector.hasObserver(&observer));
        // A day of an observer that is not registered: nothing happens.
        detector.removeObserver(&observer, at(14, 0));

        // An observer that goes away without removing itself is simply forgotten.
        auto gone = std::make_unique<DayObserver>();
        detector.addObserver(gone.get(), at(13, 0));
        const std::shared_ptr<int> calls = gone->counter;
        gone.reset();
        fake.now = at(14, 9);
        detector.check();
        QCOMPARE(*calls, 0);
    }

    // An observer whose call-back raises is logged, and the others are still told.
    void aRaisingObserverDoesNotStopTheLook()
    {
        FakeClock fake;
        CurrentDayDetector detector(fake.clock());
        DayObserver broken;
        broken.raise = true;
        DayObserver fine;
        detector.addObserver(&broken, at(12, 0));
        detector.addObserver(&broken, at(13, 0));
        detector.addObserver(&fine, at(12, 0));
        fake.now = at(13, 1);
        const QRegularExpression logged(QStringLiteral("error performing 'currentDayDetector:changedForDay:' on observer"));
        QTest::ignoreMessage(QtWarningMsg, logged);
        QTest::ignoreMessage(QtWarningMsg, logged);
        detector.check();
        QCOMPARE(broken.calls.size(), 2);
        QCOMPARE(fine.calls.size(), 1);
        QCOMPARE(detector.currentDay(), at(13, 0));
    }

    // The flag turns on a second after the set time and off a second after midnight.
    void theTimeOfDayIsReached()
    {
        FakeClock fake;
        fake.now = at(12, 17, 59, 59);
        DayTimeDetector detector(fake.clock());
        QVERIFY(!detector.reached());
        QVERIFY(!detector.isWaiting());
        QSignalSpy turns(&detector, &DayTimeDetector::reachedChanged);

        detector.setTime(QDateTime(QDate(2001, 1, 1), QTime(18, 0), Qt::UTC));
        QVERIFY(!detector.reached());
        QCOMPARE(detector.waitingInterval(), 2s);

        fake.now = at(12, 18, 0, 1);
        detector.timer();
        QVERIFY(detector.reached());
        QCOMPARE(turns.size(), 1);
        QCOMPARE(detector.waitingInterval(), std::chrono::seconds(6 * 3600 - 1 + 1));

        fake.now = at(13, 0, 0, 1);
        detector.timer();
        QVERIFY(!detector.reached());
        QCOMPARE(turns.size(), 2);
        QCOMPARE(detector.waitingInterval(), std::chrono::seconds(18 * 3600 - 1 + 1));

        // A clock change works the flag out afresh at once.
        fake.now = at(13, 19);
        postClockChange();
        QVERIFY(detector.reached());

        // Without a time the flag is off and nothing is awaited.
        detector.setTime({});
        QVERIFY(!detector.reached());
        QVERIFY(!detector.isWaiting());

        // Once disposed, clock changes are no longer heard.
        detector.dispose();
        fake.now = at(13, 20);
        detector.setTime(at(1, 19));
        QCOMPARE(turns.size(), 5);
        fake.now = at(13, 18);
        postClockChange();
        QVERIFY(detector.reached());
    }

    void theCurrentSecondCountsAsReached()
    {
        FakeClock fake;
        fake.now = at(12, 7, 30, 15);
        DayTimeDetector detector(fake.clock());
        detector.setTime(at(1, 7, 30, 15));
        QVERIFY(detector.reached());
        QCOMPARE(detector.waitingInterval(), std::chrono::milliseconds((16 * 3600 + 29 * 60 + 45 + 1) * 1000));
    }
};

LORVENDALE_TEST_MAIN(DayDetectorsTest)
#include "tst_daydetectors.moc"
