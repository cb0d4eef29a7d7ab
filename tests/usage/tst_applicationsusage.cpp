#include "support/TestEnvironment.h"

#include "UsageFakes.h"
#include "collectors/CollectorTestSupport.h"
#include "model/DiaryFixture.h"

#include "Core/configuration/ElementConfigurationNode.h"
#include "Core/dates/DateAdditions.h"
#include "Core/model/Application.h"
#include "Core/model/ApplicationsUsageElement.h"
#include "Core/model/ApplicationsUsageElementItem.h"
#include "Core/model/Day.h"
#include "Core/registry/ElementInfo.h"
#include "Core/store/ContextAdditions.h"
#include "MacOS/collectors/usage/DaemonApplicationsDataCollector.h"
#include "MacOS/collectors/usage/FrontAppSwitchedDetector.h"

#include <QtTest>

using diarytest::utc;

namespace {

struct Usage {
    qint64 launched = -1;
    qint64 active = -1;
};

} // namespace

// Time spent in applications, measured on a desktop and a clock that the test moves.
class ApplicationsUsageTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<diarytest::DiaryFixture> m_fixture;
    std::unique_ptr<DaemonDataCollectorManager> m_manager;
    std::shared_ptr<FakeWorkspace> m_workspace;
    std::unique_ptr<FakeClock> m_clock;

    static ConfigurationNode* node() { return ElementInfo::elementInfoForElementId(QStringLiteral("ApplicationsUsage"))->configuration(); }
    DaemonApplicationsDataCollector* collector() const { return qobject_cast<DaemonApplicationsDataCollector*>(m_manager->collectors().value(0)); }

    void startAt(const QDateTime& start)
    {
        m_clock = std::make_unique<FakeClock>(start);
        collector()->setClock(m_clock.get());
        m_manager->start();
    }

    // The stored seconds of the application on the day; -1 for none.
    Usage usage(const QString& identifier, const QDateTime& day)
    {
        Day* stored = m_fixture->diary()->dayWithDate(day, false);
        if (!stored)
            return {};
        for (ApplicationsUsageElementItem* item : stored->applicationsUsageElement()->items()) {
            if (item->application()->bundleID() == identifier)
                return {item->launchedDuration().value_or(-1), item->activeDuration().value_or(-1)};
        }
        return {};
    }

private Q_SLOTS:
    void initTestCase()
    {
        collectortest::useCollectors<DaemonApplicationsDataCollector>({QStringLiteral("ApplicationsUsage")});
    }

    void init()
    {
        node()->setValue(QVariant(), DaemonApplicationsDataCollector::excludedApplicationsKey);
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

    void usageIsSplitAtMidnight()
    {
        m_workspace->launch(QStringLiteral("editor"));
        m_workspace->bringToFront(QStringLiteral("editor"));
        startAt(utc(2023, 6, 5, 23, 59));
        m_clock->advance(120);
        QVERIFY(collector()->updateDatabase());
        QCOMPARE(usage(QStringLiteral("editor"), utc(2023, 6, 5)).launched, 60);
        QCOMPARE(usage(QStringLiteral("editor"), utc(2023, 6, 5)).active, 60);
        QCOMPARE(usage(QStringLiteral("editor"), utc(2023, 6, 6)).launched, 60);
        QCOMPARE(usage(QStringLiteral("editor"), utc(2023, 6, 6)).active, 60);
    }

    void frontSwitchesGiveEachItsSegments()
    {
        m_workspace->launch(QStringLiteral("a"));
        m_workspace->launch(QStringLiteral("b"));
        m_workspace->bringToFront(QStringLiteral("a"));
        startAt(utc(2023, 6, 5, 10));
        m_clock->advance(10);
        m_workspace->bringToFront(QStringLiteral("b"));
        m_clock->advance(20);
        m_workspace->bringToFront(QStringLiteral("a"));
        m_clock->advance(30.5);
        QVERIFY(collector()->updateDatabase());
        QCOMPARE(usage(QStringLiteral("a"), utc(2023, 6, 5)).active, 40);
        QCOMPARE(usage(QStringLiteral("b"), utc(2023, 6, 5)).active, 20);
        QCOMPARE(usage(QStringLiteral("a"), utc(2023, 6, 5)).launched, 60);
        // The next batch goes on from where this one ended.
        m_clock->advance(15);
        QVERIFY(collector()->updateDatabase());
        QCOMPARE(usage(QStringLiteral("a"), utc(2023, 6, 5)).launched, 75);
        QCOMPARE(usage(QStringLiteral("a"), utc(2023, 6, 5)).active, 55);
    }

    void sleepAndSwitchedOutSessionsAreNotCounted()
    {
        m_workspace->launch(QStringLiteral("editor"));
        startAt(utc(2023, 6, 5, 23, 50));
        m_clock->advance(60);
        Q_EMIT m_workspace->willSleep();
        // The machine sleeps over midnight: its tick counter stands still.
        m_clock->sleep(3 * 3600);
        Q_EMIT m_workspace->didWake();
        m_clock->advance(60);
        Q_EMIT m_workspace->sessionDidResignActive();
        QVERIFY(collector()->measuredApplications().isEmpty());
        m_clock->advance(500);
        Q_EMIT m_workspace->sessionDidBecomeActive();
        QCOMPARE(collector()->measuredApplications(), QList<QString>{QStringLiteral("editor")});
        m_clock->advance(30);
        QVERIFY(collector()->updateDatabase());
        QCOMPARE(usage(QStringLiteral("editor"), utc(2023, 6, 5)).launched, 120);
        QCOMPARE(usage(QStringLiteral("editor"), utc(2023, 6, 6)).launched, 30);
    }

    void anHourWithoutALookCountsNothing_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<qint64>("stored");
        QTest::newRow("exactly an hour") << 3600.0 << qint64(3600);
        QTest::newRow("more than an hour") << 3600.5 << qint64(0);
        QTest::newRow("fractions are dropped") << 119.9 << qint64(119);
    }

    void anHourWithoutALookCountsNothing()
    {
        QFETCH(double, seconds);
        QFETCH(qint64, stored);
        m_workspace->launch(QStringLiteral("editor"));
        startAt(utc(2023, 6, 5, 10));
        m_clock->advance(seconds);
        QVERIFY(collector()->updateDatabase());
        QCOMPARE(usage(QStringLiteral("editor"), utc(2023, 6, 5)).launched, stored);
    }

    void ignoredApplicationsAndFrontWindowsOfNoLaunchedOneAreNotMeasured()
    {
        node()->setValue(QVariantList{QVariantMap{{QStringLiteral("BundleID"), QStringLiteral("secret")}, {QStringLiteral("Hide"), false},
                                                  {QStringLiteral("Ignore"), true}}},
                         DaemonApplicationsDataCollector::excludedApplicationsKey);
        m_workspace->launch(QStringLiteral("secret"));
        m_workspace->launch(QStringLiteral("editor"));
        m_workspace->bringToFront(QStringLiteral("secret"));
        startAt(utc(2023, 6, 5, 10));
        QVERIFY(!collector()->currentActiveApplication());
        m_workspace->bringToFront(QStringLiteral("stranger"));
        QVERIFY(!collector()->currentActiveApplication());
        m_clock->advance(30);
        QVERIFY(collector()->updateDatabase());
        QCOMPARE(usage(QStringLiteral("secret"), utc(2023, 6, 5)).launched, -1);
        QCOMPARE(usage(QStringLiteral("stranger"), utc(2023, 6, 5)).launched, -1);
        QCOMPARE(usage(QStringLiteral("editor"), utc(2023, 6, 5)).launched, 30);
    }

    void aBatchThatCannotBeStoredIsKeptForTheNext()
    {
        m_workspace->launch(QStringLiteral("editor"));
        startAt(utc(2023, 6, 5, 10));
        m_clock->advance(40);
        {
            const auto lock = m_fixture->holdWriteLock();
            QVERIFY(!collector()->updateDatabase());
        }
        m_clock->advance(20);
        QVERIFY(collector()->updateDatabase());
        QCOMPARE(usage(QStringLiteral("editor"), utc(2023, 6, 5)).launched, 60);
    }

    void stoppingStoresWhatWasMeasured()
    {
        m_workspace->launch(QStringLiteral("editor"));
        startAt(utc(2023, 6, 5, 10));
        m_clock->advance(42);
        m_workspace->terminate(QStringLiteral("editor"));
        m_manager->stop();
        QCOMPARE(usage(QStringLiteral("editor"), utc(2023, 6, 5)).launched, 42);
    }

    void theDetectorFollowsTheFrontWhileAnyoneListens()
    {
        struct Listener : FrontAppSwitchedDetectorCallback {
            int calls = 0;
            void frontAppSwitched(FrontAppSwitchedDetector*) override { ++calls; }
        } listener;
        FrontAppSwitchedDetector& detector = FrontAppSwitchedDetector::detector();
        detector.registerCallback(&listener);
        detector.registerCallback(&listener);
        m_workspace->bringToFront(QStringLiteral("a"));
        QCOMPARE(listener.calls, 2);
        detector.unregisterCallback(&listener);
        QVERIFY(!detector.isListening());
        m_workspace->bringToFront(QStringLiteral("b"));
        QCOMPARE(listener.calls, 2);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("negative reference counter")));
        detector.unregisterCallback(&listener);
    }
};

LORVENDALE_TEST_MAIN(ApplicationsUsageTest)
#include "tst_applicationsusage.moc"
