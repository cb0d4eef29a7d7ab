#include "support/TestEnvironment.h"

#include "MacOS/shell/reminder/UserPenetrationTimer.h"

#include "Core/configuration/ConfigurationNode.h"
#include "Core/dates/DateAdditions.h"

#include "platform/system/DistributedNotificationCenter.h"

#include <QDBusConnection>
#include <QUuid>
#include <QtTest>

namespace {

constexpr double day = 86400.0;

// Remembers what the timer asked.
class Reminded : public QObject {
    Q_OBJECT
public:
    Q_INVOKABLE void penetrationTimerExpired(UserPenetrationTimer* timer, double wait)
    {
        QVERIFY(timer);
        waits.append(wait);
    }
    Q_INVOKABLE void penetrationTimerInTime(UserPenetrationTimer* timer)
    {
        QVERIFY(timer);
        ++inTime;
    }
    QList<double> waits;
    int inTime = 0;
};

// A clock the test moves by hand.
struct ManualClock {
    QDateTime now = QDateTime(QDate(2012, 3, 4), QTime(10, 0), Qt::UTC);
    UserPenetrationTimer::Clock clock()
    {
        return [this] { return now; };
    }
    void advance(double seconds) { now = now.addMSecs(qint64(seconds * 1000.0)); }
};

QString uniqueNodeKey()
{
    return QStringLiteral("Reminder") + QUuid::createUuid().toString(QUuid::Id128);
}

QString lastDoneKey(const QString& name = UserPenetrationTimer::defaultName)
{
    return UserPenetrationTimer::storedValueKey(name, UserPenetrationTimer::lastDoneValueName);
}

QString delayKey(const QString& name = UserPenetrationTimer::defaultName)
{
    return UserPenetrationTimer::storedValueKey(name, UserPenetrationTimer::delayToDateValueName);
}

} // namespace

class UserPenetrationTimerTest : public QObject {
    Q_OBJECT

private:
    // A timer of a day on the node, told the manual clock, not yet started.
    static std::unique_ptr<UserPenetrationTimer> dailyTimer(ConfigurationNode& node, Reminded& delegate, ManualClock& clock)
    {
        auto timer = std::make_unique<UserPenetrationTimer>();
        timer->setConfiguration(&node);
        timer->setDelegate(&delegate);
        timer->setInterval(day);
        timer->setInTimeSelector(QByteArrayLiteral("penetrationTimerInTime"));
        timer->setClock(clock.clock());
        return timer;
    }

private Q_SLOTS:
    void keysOfTheStoredValues()
    {
        QCOMPARE(lastDoneKey(QStringLiteral("Newsletter")), QStringLiteral("UserPenetrationTimer_Newsletter_lastDone"));
        QCOMPARE(delayKey(), QStringLiteral("UserPenetrationTimer_Default_delayToDate"));
        const UserPenetrationTimer timer;
        QCOMPARE(timer.name(), QStringLiteral("Default"));
        QCOMPARE(timer.expiredSelector(), QByteArrayLiteral("penetrationTimerExpired"));
        QVERIFY(timer.inTimeSelector().isEmpty());
    }

    void dueWhenTheIntervalHasPassed_data()
    {
        QTest::addColumn<double>("hoursAgo");
        QTest::addColumn<bool>("due");
        QTest::addColumn<double>("nextCheck");
        QTest::newRow("25 hours ago") << 25.0 << true << 0.0;
        QTest::newRow("23 hours ago") << 23.0 << false << 3600.0;
    }

    void dueWhenTheIntervalHasPassed()
    {
        QFETCH(double, hoursAgo);
        QFETCH(bool, due);
        QFETCH(double, nextCheck);
        ConfigurationNode node(uniqueNodeKey());
        ManualClock clock;
        node.setValue(clock.now.addSecs(qint64(-hoursAgo * 3600)), lastDoneKey());
        Reminded delegate;
        const auto timer = dailyTimer(node, delegate, clock);
        timer->start();
        QVERIFY(timer->isStarted());
        QCOMPARE(delegate.waits.size(), due ? 1 : 0);
        QCOMPARE(timer->isWaitingForUserResponse(), due);
        if (due) {
            QCOMPARE(delegate.waits.first(), -3600.0);
            QVERIFY(!timer->secondsUntilNextCheck());
        } else {
            QVERIFY(timer->secondsUntilNextCheck());
            QVERIFY(qAbs(*timer->secondsUntilNextCheck() - nextCheck) < 5.0);
        }
    }

    void neverDoneIsDueAtOnceAndAsksOnlyOnce()
    {
        ConfigurationNode node(uniqueNodeKey());
        ManualClock clock;
        Reminded delegate;
        const auto timer = dailyTimer(node, delegate, clock);
        timer->start();
        QCOMPARE(delegate.waits.size(), 1);
        QVERIFY(delegate.waits.first() < -day * 365 * 10);
        clock.advance(3600);
        timer->check();
        timer->check();
        QCOMPARE(delegate.waits.size(), 1);
    }

    void laterPostponesByATenthAndEndsTheReminder()
    {
        ConfigurationNode node(uniqueNodeKey());
        ManualClock clock;
        node.setValue(clock.now.addSecs(-25 * 3600), lastDoneKey());
        Reminded delegate;
        const auto timer = dailyTimer(node, delegate, clock);
        timer->start();
        QCOMPARE(delegate.waits.size(), 1);

        timer->later();
        QCOMPARE(node.value(delayKey()).toDateTime(), clock.now.addSecs(8640));
        QCOMPARE(delegate.inTime, 1);
        QVERIFY(!timer->isWaitingForUserResponse());
        QVERIFY(qAbs(*timer->secondsUntilNextCheck() - 8640.0) < 5.0);

        // When the postponement has run out, the reminder comes once more.
        clock.advance(8640);
        timer->check();
        QCOMPARE(delegate.waits.size(), 2);
    }

    void survivesARestartAndDoesNotAskTwice()
    {
        const QString key = uniqueNodeKey();
        ManualClock clock;
        Reminded delegate;
        {
            ConfigurationNode node(key);
            const auto timer = dailyTimer(node, delegate, clock);
            timer->start();
            QCOMPARE(delegate.waits.size(), 1);
            timer->done();
            QCOMPARE(delegate.inTime, 1);
            timer->dispose();
            node.dispose();
        }

        // The next launch, an hour later: the reminder waits for the rest of the day.
        clock.advance(3600);
        ConfigurationNode node(key);
        const auto timer = dailyTimer(node, delegate, clock);
        timer->start();
        QCOMPARE(delegate.waits.size(), 1);
        QVERIFY(qAbs(*timer->secondsUntilNextCheck() - (day - 3600)) < 5.0);

        clock.advance(day - 3600 + 1);
        timer->check();
        QCOMPARE(delegate.waits.size(), 2);
        QCOMPARE(delegate.waits.last(), -1.0);
        timer->check();
        QCOMPARE(delegate.waits.size(), 2);
    }

    void followsTheOtherProgramsCompletion()
    {
        QVERIFY2(QDBusConnection::sessionBus().isConnected(), "needs a session bus: run under dbus-run-session");
        const QString key = uniqueNodeKey();
        ConfigurationNode node(key);
        ManualClock clock;
        Reminded delegate;
        const auto timer = dailyTimer(node, delegate, clock);
        timer->start();
        QCOMPARE(delegate.waits.size(), 1);

        // Another node of the key stands for the other program.
        ConfigurationNode otherProgram(key);
        UserPenetrationTimer::doneWithTimerNamed(UserPenetrationTimer::defaultName, otherProgram, clock.clock());
        QVERIFY(sys::DistributedNotificationCenter::defaultCenter().flush());
        QTRY_COMPARE(delegate.inTime, 1);
        QVERIFY(!timer->isWaitingForUserResponse());
        QVERIFY(timer->secondsUntilNextCheck());
    }

    void startIsRefusedWithoutWhatItNeeds_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("withNode");
        QTest::addColumn<double>("interval");
        QTest::addColumn<QString>("line");
        QTest::newRow("no interval") << QStringLiteral("Default") << true << 0.0 << QStringLiteral("invalid interval");
        QTest::newRow("negative interval") << QStringLiteral("Default") << true << -5.0 << QStringLiteral("invalid interval");
        QTest::newRow("no node") << QStringLiteral("Default") << false << day << QStringLiteral("missing configuration");
        QTest::newRow("no name") << QString() << true << day << QStringLiteral("missing name");
    }

    void startIsRefusedWithoutWhatItNeeds()
    {
        QFETCH(QString, name);
        QFETCH(bool, withNode);
        QFETCH(double, interval);
        QFETCH(QString, line);
        ConfigurationNode node(uniqueNodeKey());
        Reminded delegate;
        UserPenetrationTimer timer;
        timer.setName(name);
        timer.setConfiguration(withNode ? &node : nullptr);
        timer.setInterval(interval);
        timer.setDelegate(&delegate);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(": ") + line + QLatin1Char('$')));
        timer.start();
        QVERIFY(!timer.isStarted());
        QVERIFY(delegate.waits.isEmpty());
    }

    void aDelegateWithoutTheMethodIsNotCalled()
    {
        ConfigurationNode node(uniqueNodeKey());
        ManualClock clock;
        Reminded delegate;
        const auto timer = dailyTimer(node, delegate, clock);
        timer->setExpiredSelector(QByteArrayLiteral("noSuchMethod"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(": signature not found$")));
        timer->start();
        QVERIFY(delegate.waits.isEmpty());
        QVERIFY(timer->isWaitingForUserResponse());
    }

    void aStoppedOrDisposedTimerIsQuiet_data()
    {
        QTest::addColumn<bool>("disposed");
        QTest::newRow("stopped") << false;
        QTest::newRow("disposed") << true;
    }

    void aStoppedOrDisposedTimerIsQuiet()
    {
        QFETCH(bool, disposed);
        ConfigurationNode node(uniqueNodeKey());
        ManualClock clock;
        Reminded delegate;
        const auto timer = dailyTimer(node, delegate, clock);
        node.setValue(clock.now, lastDoneKey());
        timer->start();
        QVERIFY(timer->secondsUntilNextCheck());
        if (disposed)
            timer->dispose();
        else
            timer->stop();
        QVERIFY(!timer->isStarted());
        QVERIFY(!timer->secondsUntilNextCheck());
        // It no longer follows the node.
        node.setValue(clock.now.addSecs(qint64(-2 * day)), lastDoneKey());
        QVERIFY(delegate.waits.isEmpty());
        if (!disposed)
            return;
        timer->later();
        timer->done();
        timer->start();
        QVERIFY(!node.containsValueForKey(delayKey()));
        QVERIFY(!timer->isStarted());
        QCOMPARE(node.value(lastDoneKey()).toDateTime(), clock.now.addSecs(qint64(-2 * day)));
    }
};

LORVENDALE_TEST_CORE_MAIN(UserPenetrationTimerTest)
#include "tst_userpenetrationtimer.moc"
