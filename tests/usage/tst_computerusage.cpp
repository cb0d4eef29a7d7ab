#include "support/PrivateBus.h"
#include "support/TestEnvironment.h"

#include "UsageFakes.h"
#include "collectors/CollectorTestSupport.h"
#include "model/DiaryFixture.h"

#include "Core/configuration/ElementConfigurationNode.h"
#include "Core/dates/DateAdditions.h"
#include "Core/model/ComputerUsageElement.h"
#include "Core/model/ComputerUsageElementItem.h"
#include "Core/model/Day.h"
#include "Core/model/FeelingElement.h"
#include "Core/registry/ElementInfo.h"
#include "Core/store/ContextAdditions.h"
#include "MacOS/collectors/usage/DaemonComputerUsageDataCollector.h"
#include "MacOS/collectors/usage/DaemonFeelingDataCollector.h"
#include "MacOS/collectors/usage/SystemIdleTimer.h"
#include "platform/system/InputActivity.h"
#include "platform/system/SleepWatcher.h"

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

using diarytest::utc;

namespace {

struct Period {
    QDateTime begin;
    QDateTime end;
    bool operator==(const Period&) const = default;
};

char* toString(const Period& period)
{
    return qstrdup(qPrintable(period.begin.toString(Qt::ISODate) + QStringLiteral(" - ") + period.end.toString(Qt::ISODate)));
}

// Input that has been idle as long as the test says.
struct IdleInput : sys::InputActivity {
    quint64 idle = 0;
    QPointF mouseLocation() override { return {}; }
    quint32 keyDownCount() override { return 0; }
    std::optional<quint64> idleMilliseconds() override { return idle; }
};

struct IdleCounter : SystemIdleTimerDelegate {
    int began = 0;
    int finished = 0;
    void timerBeginsIdling(SystemIdleTimer*) override { ++began; }
    void timerFinishedIdling(SystemIdleTimer*) override { ++finished; }
};

// A lock a program holds at the login manager.
struct Inhibitor {
    QString what;
    QString who;
    QString why;
    QString mode;
    uint user = 0;
    uint process = 0;
};

QDBusArgument& operator<<(QDBusArgument& argument, const Inhibitor& inhibitor)
{
    argument.beginStructure();
    argument << inhibitor.what << inhibitor.who << inhibitor.why << inhibitor.mode << inhibitor.user << inhibitor.process;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, Inhibitor& inhibitor)
{
    argument.beginStructure();
    argument >> inhibitor.what >> inhibitor.who >> inhibitor.why >> inhibitor.mode >> inhibitor.user >> inhibitor.process;
    argument.endStructure();
    return argument;
}

} // namespace

Q_DECLARE_METATYPE(Inhibitor)

// The login manager, as far as it tells which programs hold locks.
class FakeLoginManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")
public:
    QList<Inhibitor> inhibitors;
    int asked = 0;

public Q_SLOTS:
    QList<Inhibitor> ListInhibitors()
    {
        ++asked;
        return inhibitors;
    }
};

// Computer use from the input of a private X server that xdotool feeds, on a clock the test
// moves, and the feeling sent from the status menu.
class ComputerUsageTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<diarytest::DiaryFixture> m_fixture;
    std::unique_ptr<DaemonDataCollectorManager> m_manager;
    std::shared_ptr<FakeWorkspace> m_workspace;
    std::unique_ptr<FakeClock> m_clock;
    testsupport::PrivateBus m_bus;
    FakeLoginManager m_loginManager;

    template <class Collector>
    Collector* collector() const
    {
        return collectortest::collectorOf<Collector>(m_manager.get());
    }

    QList<Period> periodsOf(const QDateTime& day)
    {
        QList<Period> periods;
        Day* stored = m_fixture->diary()->dayWithDate(day, false);
        if (!stored)
            return periods;
        for (ComputerUsageElementItem* item : stored->computerUsageElement()->items())
            periods.append({item->beginDate(), item->endDate()});
        std::sort(periods.begin(), periods.end(), [](const Period& a, const Period& b) { return a.begin < b.begin; });
        return periods;
    }

    static void xdotool(const QStringList& arguments)
    {
        QProcess process;
        process.start(QStringLiteral("xdotool"), arguments);
        QVERIFY(process.waitForFinished(10000));
        QCOMPARE(process.exitCode(), 0);
    }

    // Moves the pointer somewhere new and waits until the server tells so.
    void moveThePointer()
    {
        static int step = 0;
        const QPointF to(300 + (++step % 50), 200);
        xdotool({QStringLiteral("mousemove"), QString::number(to.x()), QString::number(to.y())});
        QTRY_COMPARE(sys::InputActivity::shared()->mouseLocation(), to);
    }

    void startAt(const QDateTime& start)
    {
        m_clock = std::make_unique<FakeClock>(start);
        collector<DaemonComputerUsageDataCollector>()->setClock(m_clock.get());
        m_manager->start();
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            QSKIP("xdotool is not installed");
        QVERIFY2(sys::InputActivity::shared(), "needs an X display: run under xvfb-run");
        collectortest::useCollectors<DaemonComputerUsageDataCollector, DaemonFeelingDataCollector>({QStringLiteral("ComputerUsage"), QStringLiteral("Feeling")});

        QVERIFY2(m_bus.isRunning(), qPrintable(m_bus.failure()));
        qDBusRegisterMetaType<Inhibitor>();
        qDBusRegisterMetaType<QList<Inhibitor>>();
        QDBusConnection loginManagerSide = m_bus.connect(QStringLiteral("login-manager"));
        QVERIFY(loginManagerSide.registerObject(sys::SleepWatcher::loginManagerPath, &m_loginManager, QDBusConnection::ExportAllSlots));
        QVERIFY(loginManagerSide.registerService(sys::SleepWatcher::loginManagerService));
    }

    void init()
    {
        m_workspace = std::make_shared<FakeWorkspace>();
        sys::ApplicationWorkspace::replaceShared(m_workspace);
        m_fixture = std::make_unique<diarytest::DiaryFixture>();
        QVERIFY(m_fixture->save());
        m_manager = collectortest::managerFor(m_fixture->diary());
    }

    void cleanup()
    {
        collectortest::endManager(m_manager);
        m_fixture.reset();
        sys::ApplicationWorkspace::replaceShared(nullptr);
    }

    void keysPressedOnTheServerAreCounted()
    {
        const std::shared_ptr<sys::InputActivity> input = sys::InputActivity::shared();
        const quint32 before = input->keyDownCount();
        xdotool({QStringLiteral("key"), QStringLiteral("a"), QStringLiteral("b")});
        QTRY_VERIFY(input->keyDownCount() >= before + 2);
        xdotool({QStringLiteral("mousemove"), QStringLiteral("123"), QStringLiteral("45")});
        QTRY_COMPARE(input->mouseLocation(), QPointF(123, 45));
        const std::optional<quint64> idle = input->idleMilliseconds();
        QVERIFY(idle && *idle < 60000);
    }

    void computerUseAcrossMidnight()
    {
        xdotool({QStringLiteral("mousemove"), QStringLiteral("10"), QStringLiteral("10")});
        startAt(utc(2023, 6, 5, 23, 59, 30));
        auto* usage = collector<DaemonComputerUsageDataCollector>();

        // The pointer moved in the first minute: the period is stored up to now, split at midnight.
        xdotool({QStringLiteral("mousemove"), QStringLiteral("200"), QStringLiteral("150")});
        m_clock->advance(60);
        usage->updateDatabaseTimer();
        QCOMPARE(periodsOf(utc(2023, 6, 5)), (QList<Period>{{utc(2023, 6, 5, 23, 59, 30), utc(2023, 6, 6)}}));
        QCOMPARE(periodsOf(utc(2023, 6, 6)), (QList<Period>{{utc(2023, 6, 6), utc(2023, 6, 6, 0, 0, 30)}}));
        QVERIFY(usage->isUsing());

        // A minute without input ends the period; the next stores nothing more.
        m_clock->advance(60);
        usage->updateDatabaseTimer();
        QVERIFY(!usage->isUsing());
        m_clock->advance(60);
        usage->updateDatabaseTimer();
        QCOMPARE(periodsOf(utc(2023, 6, 6)).size(), 2);
        QCOMPARE(periodsOf(utc(2023, 6, 6)).last(), (Period{utc(2023, 6, 6, 0, 0, 30), utc(2023, 6, 6, 0, 1, 30)}));

        // A key starts a new one.
        const quint32 keys = sys::InputActivity::shared()->keyDownCount();
        xdotool({QStringLiteral("key"), QStringLiteral("x")});
        QTRY_VERIFY(sys::InputActivity::shared()->keyDownCount() > keys);
        m_clock->advance(60);
        usage->updateDatabaseTimer();
        QVERIFY(usage->isUsing());
        m_clock->advance(45);
        m_manager->stop();
        QCOMPARE(periodsOf(utc(2023, 6, 6)).last(), (Period{utc(2023, 6, 6, 0, 3, 30), utc(2023, 6, 6, 0, 4, 15)}));
    }

    // A start without anyone at the computer counts nothing, however its first minute ends;
    // input within that minute keeps the period from the start.
    void theMinuteAfterStartCountsOnlyWithInput_data()
    {
        QTest::addColumn<QString>("ending");
        QTest::addColumn<bool>("input");
        QTest::addColumn<QList<Period>>("expected");
        const QList<Period> none;
        const QList<Period> fromStart{{utc(2023, 6, 5, 10), utc(2023, 6, 5, 10, 1)}};
        for (const QString& ending : {QStringLiteral("tick"), QStringLiteral("stop"), QStringLiteral("sleep"), QStringLiteral("clock change")}) {
            QTest::addRow("%s without input", qPrintable(ending)) << ending << false << none;
            QTest::addRow("%s after input", qPrintable(ending)) << ending << true << fromStart;
        }
    }

    void theMinuteAfterStartCountsOnlyWithInput()
    {
        QFETCH(QString, ending);
        QFETCH(bool, input);
        QFETCH(QList<Period>, expected);
        startAt(utc(2023, 6, 5, 10));
        auto* usage = collector<DaemonComputerUsageDataCollector>();
        QVERIFY(usage->isUsing());
        if (input)
            moveThePointer();
        m_clock->advance(60);
        if (ending == QLatin1String("tick")) {
            usage->updateDatabaseTimer();
        } else if (ending == QLatin1String("stop")) {
            m_manager->stop();
        } else if (ending == QLatin1String("sleep")) {
            Q_EMIT m_workspace->willSleep();
            usage->updateDatabaseTimer();
        } else {
            m_clock->setClock(utc(2023, 6, 5, 11, 1));
            usage->systemClockDidChangeNotification();
        }
        QCOMPARE(periodsOf(utc(2023, 6, 5)), expected);
        if (ending != QLatin1String("tick") && ending != QLatin1String("sleep"))
            return;
        // Quiet minutes end the use (the minute after input still counts, as always); without
        // input at the start there is none at all.
        m_clock->advance(60);
        usage->updateDatabaseTimer();
        const QList<Period> afterOneQuietMinute = periodsOf(utc(2023, 6, 5));
        m_clock->advance(60);
        usage->updateDatabaseTimer();
        QVERIFY(!usage->isUsing());
        QCOMPARE(periodsOf(utc(2023, 6, 5)), afterOneQuietMinute);
        if (!input)
            QCOMPARE(afterOneQuietMinute, QList<Period>());
    }

    void sleepClosesThePeriodAndTheClockDoesNotStretchIt()
    {
        startAt(utc(2023, 6, 5, 10));
        auto* usage = collector<DaemonComputerUsageDataCollector>();
        moveThePointer();
        m_clock->advance(30);
        Q_EMIT m_workspace->willSleep();
        QVERIFY(!usage->isUsing());
        m_clock->sleep(600);
        Q_EMIT m_workspace->didWake();
        QVERIFY(usage->isUsing());
        m_clock->advance(20);
        // The clock is set an hour ahead while in use: the stored length stays true.
        m_clock->setClock(utc(2023, 6, 5, 11, 10, 50));
        usage->systemClockDidChangeNotification();
        QCOMPARE(periodsOf(utc(2023, 6, 5)),
                 (QList<Period>{{utc(2023, 6, 5, 10), utc(2023, 6, 5, 10, 0, 30)}, {utc(2023, 6, 5, 10, 10, 30), utc(2023, 6, 5, 10, 10, 50)}}));
    }

    void periodsThatCannotBeStoredWaitForTheNextTick()
    {
        startAt(utc(2023, 6, 5, 10));
        auto* usage = collector<DaemonComputerUsageDataCollector>();
        moveThePointer();
        m_clock->advance(30);
        {
            const auto lock = m_fixture->holdWriteLock();
            QVERIFY(!usage->updateDatabase());
        }
        QCOMPARE(usage->pendingUsages().size(), 1);
        m_clock->advance(30);
        QVERIFY(usage->updateDatabase());
        QCOMPARE(periodsOf(utc(2023, 6, 5)).size(), 2);
    }

    void aFeelingFromTheMenuIsTodaysAndNoted()
    {
        startAt(utc(2023, 6, 5, 10));
        ConfigurationNode* node = ElementInfo::elementInfoForElementId(QStringLiteral("Feeling"))->configuration();
        auto* feeling = collector<DaemonFeelingDataCollector>();
        feeling->menuBarMessage(QStringLiteral("FeelingValue"), 2);
        Day* today = m_fixture->diary()->dayWithDate(DateAdditions::currentDiaryDate(), false);
        QVERIFY(today);
        QCOMPARE(today->feelingElement()->value(), std::optional<qint64>(2));
        QCOMPARE(node->value(DaemonFeelingDataCollector::lastSpecifyValueKey).toLongLong(), 2);
        QCOMPARE(node->value(DaemonFeelingDataCollector::lastSpecifyDateKey).toDateTime(), DateAdditions::currentDiaryDateWithZeroTime());

        // One that cannot be stored leaves the notes alone.
        {
            const auto lock = m_fixture->holdWriteLock();
            feeling->menuBarMessage(QStringLiteral("FeelingValue"), -1);
        }
        QCOMPARE(node->value(DaemonFeelingDataCollector::lastSpecifyValueKey).toLongLong(), 2);
        QVERIFY(!m_fixture->context().hasChanges());
    }

    void theIdleTimerTellsWhenTheMachineIdles()
    {
        IdleCounter delegate;
        auto input = std::make_shared<IdleInput>();
        input->idle = 5000;
        // No login manager: no program holds idling back.
        SystemIdleTimer timer(0.05, input, QDBusConnection(QStringLiteral("none")));
        timer.setDelegate(&delegate);
        QTRY_COMPARE(delegate.began, 1);
        input->idle = 0;
        QTRY_COMPARE_WITH_TIMEOUT(delegate.finished, 1, 10000);
        timer.dispose();
    }

    void theIdleTimerNeverIdlesWhileAProgramBlocksIt_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("holdsBack");
        QTest::newRow("idle") << QStringLiteral("idle") << QStringLiteral("block") << true;
        QTest::newRow("sleep") << QStringLiteral("sleep") << QStringLiteral("block") << true;
        QTest::newRow("among other kinds") << QStringLiteral("shutdown:sleep") << QStringLiteral("block") << true;
        QTest::newRow("sleep only delayed") << QStringLiteral("sleep") << QStringLiteral("delay") << false;
        QTest::newRow("lid switch") << QStringLiteral("handle-lid-switch") << QStringLiteral("block") << false;
    }

    void theIdleTimerNeverIdlesWhileAProgramBlocksIt()
    {
        QFETCH(QString, what);
        QFETCH(QString, mode);
        QFETCH(bool, holdsBack);
        m_loginManager.inhibitors = {{what, QStringLiteral("Film player"), QStringLiteral("Playing a film"), mode, 1000, 4242}};
        m_loginManager.asked = 0;
        IdleCounter delegate;
        auto input = std::make_shared<IdleInput>();
        input->idle = 600000;
        SystemIdleTimer timer(0.05, input, m_bus.connect(QStringLiteral("idle-timer")));
        timer.setDelegate(&delegate);
        if (holdsBack) {
            // Asked again and again while the program holds on, the machine never idles.
            QTRY_VERIFY(m_loginManager.asked >= 3);
            QCOMPARE(delegate.began, 0);
            m_loginManager.inhibitors.clear();
        }
        QTRY_COMPARE(delegate.began, 1);
        timer.dispose();
    }
};

LORVENDALE_TEST_MAIN(ComputerUsageTest)
#include "tst_computerusage.moc"
