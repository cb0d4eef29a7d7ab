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
#include "platform/foundation/ClassRegistry.h"
#include "platform/system/InputActivity.h"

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

} // namespace

// Computer use from the input of a private X server that xdotool feeds, on a clock the test
// moves, and the feeling sent from the status menu.
class ComputerUsageTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<diarytest::DiaryFixture> m_fixture;
    std::unique_ptr<DaemonDataCollectorManager> m_manager;
    std::shared_ptr<FakeWorkspace> m_workspace;
    std::unique_ptr<FakeClock> m_clock;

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
        foundation::ClassRegistry::shared().registerClass<DaemonComputerUsageDataCollector>();
        foundation::ClassRegistry::shared().registerClass<DaemonFeelingDataCollector>();
        ElementInfo::elementsConfiguration()->setValue(QVariantList{QVariantMap{{ElementInfo::elementIdKey, QStringLiteral("ComputerUsage")}},
                                                                    QVariantMap{{ElementInfo::elementIdKey, QStringLiteral("Feeling")}}},
                                                       ElementInfo::defaultElementsKey);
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

    void sleepClosesThePeriodAndTheClockDoesNotStretchIt()
    {
        startAt(utc(2023, 6, 5, 10));
        auto* usage = collector<DaemonComputerUsageDataCollector>();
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
        struct Input : sys::InputActivity {
            quint64 idle = 0;
            QPointF mouseLocation() override { return {}; }
            quint32 keyDownCount() override { return 0; }
            std::optional<quint64> idleMilliseconds() override { return idle; }
        };
        struct Delegate : SystemIdleTimerDelegate {
            int began = 0;
            int finished = 0;
            void timerBeginsIdling(SystemIdleTimer*) override { ++began; }
            void timerFinishedIdling(SystemIdleTimer*) override { ++finished; }
        } delegate;
        auto input = std::make_shared<Input>();
        input->idle = 5000;
        // No login manager: no program holds idling back.
        SystemIdleTimer timer(0.05, input, QDBusConnection(QStringLiteral("none")));
        timer.setDelegate(&delegate);
        QTRY_COMPARE(delegate.began, 1);
        input->idle = 0;
        QTRY_COMPARE_WITH_TIMEOUT(delegate.finished, 1, 10000);
        timer.dispose();
    }
};

LORVENDALE_TEST_MAIN(ComputerUsageTest)
#include "tst_computerusage.moc"
