#include "support/TestEnvironment.h"

#include "calendar/CalendarFixtures.h"
#include "websites/BrowserFixtures.h"

#include "MacOS/collectors/calendar/DaemonCalendarDataCollector.h"
#include "MacOS/collectors/watchers/ApplicationRunningDetector.h"
#include "MacOS/collectors/websites/ChromeHistorySource.h"
#include "MacOS/collectors/websites/FirefoxHistorySource.h"
#include "MacOS/shell/database/DiaryDatabaseController.h"

#include "Core/configuration/ElementConfigurationNode.h"
#include "Core/dates/DateAdditions.h"
#include "Core/model/CalendarElement.h"
#include "Core/model/CalendarElementEvent.h"
#include "Core/model/Day.h"
#include "Core/model/Diary.h"
#include "Core/model/DiarySelector.h"
#include "Core/model/WebsitesElement.h"
#include "Core/model/WebsitesElementItem.h"
#include "Core/registry/ElementInfo.h"
#include "Core/store/ContextAdditions.h"
#include "Core/store/CoreDatabase.h"
#include "platform/sources/ApplicationIdentities.h"
#include "platform/system/StandardLocations.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSet>
#include <QtTest>

#include <csignal>
#include <ctime>

using namespace calendarfixtures;
using namespace browserfixtures;

// The agent as it is built, in a home of its own that holds a Firefox profile, a Chromium
// profile and a calendar folder where those programs keep them: what it collects lands on the
// right days of the diary.
class CollectorsAtHomeTest : public QObject {
    Q_OBJECT
private:
    const QDateTime m_today = DateAdditions::currentDiaryDateWithZeroTime();

    static ElementConfigurationNode* node(const QString& kind) { return ElementInfo::elementInfoForElementId(kind)->configuration(); }
    static QDateTime real(const QDateTime& diaryDate) { return DateAdditions::systemDate(diaryDate); }
    QDateTime daysAgo(int days, int hour = 0, int minute = 0) const { return m_today.addDays(-days).addSecs(hour * 3600 + minute * 60); }
    static QByteArray stamp(const QDateTime& date) { return date.toString(QStringLiteral("yyyyMMdd")).toLatin1(); }

    // "title" of the day's pages and events, sorted.
    static QStringList pagesOn(Diary& diary, const QDateTime& date)
    {
        QStringList pages;
        if (Day* day = diary.dayWithDate(date, false)) {
            for (const WebsitesElementItem* page : day->websitesElement()->items())
                pages << page->title();
        }
        pages.sort();
        return pages;
    }
    static QStringList eventsOn(Diary& diary, const QDateTime& date)
    {
        QStringList events;
        if (Day* day = diary.dayWithDate(date, false)) {
            for (const CalendarElementEvent* event : day->calendarElement()->events())
                events << event->title() + QLatin1Char(' ') + event->beginDate().toString(QStringLiteral("HH:mm"));
        }
        events.sort();
        return events;
    }

private Q_SLOTS:
    void initTestCase()
    {
        qputenv("TZ", "Europe/Berlin");
        tzset();
        DateAdditions::updateSystemTimeZone();
    }

    void theAgentFillsTheDaysFromTheBrowsersAndTheCalendar()
    {
        ApplicationRunningDetector chromium(sources::ApplicationIdentities::chromium);
        chromium.start();
        if (chromium.isRunning())
            QSKIP("a Chromium of this user runs: its history is not read while it does");

        // The calendar program's folder of events.
        const QString calendars = sys::StandardLocations::applicationSupportDirectory() + QStringLiteral("/calendars/personal/");
        QVERIFY(write(calendars + QStringLiteral("trip.ics"), calendar(allDay("trip", "Trip", stamp(daysAgo(5)), stamp(daysAgo(2))))));
        QVERIFY(write(calendars + QStringLiteral("meeting.ics"),
            calendar(timed("meeting", "Meeting", stamp(daysAgo(1)) + "T150000", stamp(daysAgo(1)) + "T160000"))));

        // Firefox runs: its latest visits are still in its log.
        const QString firefox = QDir::homePath() + QStringLiteral("/.mozilla/firefox");
        QVERIFY(testsupport::writeFile(firefox + QStringLiteral("/profiles.ini"),
            "[Install4F96D1932A9F858E]\nDefault=abcd.default-release\nLocked=1\n\n[Profile0]\nName=default-release\nIsRelative=1\nPath=abcd.default-release\n"));
        FirefoxPlaces places(firefox + QStringLiteral("/abcd.default-release/places.sqlite"));
        places.visit(QStringLiteral("https://example.org/fox"), QStringLiteral("Fox news"), real(daysAgo(2, 10)));
        places.checkpoint();
        places.visit(QStringLiteral("https://example.org/fox-log"), QStringLiteral("Fox in the log"), real(daysAgo(1, 11)));
        node(QStringLiteral("Websites"))->setValue(real(daysAgo(4)), FirefoxHistorySource::visitTimeStampKey);
        node(QStringLiteral("Websites"))->setValue(real(daysAgo(4)), FirefoxHistorySource::placesTimeStampKey);

        // Chromium is closed.
        {
            ChromeHistory history(sys::StandardLocations::preferencesDirectory() + QStringLiteral("/chromium/Default/History"));
            history.visit(QStringLiteral("https://example.org/chrome"), QStringLiteral("Chromium page"), real(daysAgo(1, 9)));
            history.visit(QStringLiteral("https://example.org/today"), QStringLiteral("Today's page"), real(m_today.addSecs(1)));
        }
        const QString chromiumPosition = ChromeHistorySource::reachedDateKey + QStringLiteral("_Chromium");
        node(QStringLiteral("Websites"))->setValue(daysAgo(3), chromiumPosition);
        ElementInfo::resetDefaultElements();

        QProcess agent;
        agent.setProcessChannelMode(QProcess::ForwardedChannels);
        agent.start(QStringLiteral(LORVENDALE_AGENT), {QStringLiteral("-db"), QStringLiteral("connect")});
        QVERIFY(agent.waitForStarted());
        const QDateTime tomorrow = m_today.addDays(1);
        QTRY_COMPARE_WITH_TIMEOUT(node(QStringLiteral("Calendar"))->value(DaemonCalendarDataCollector::occurrenceReachedDateKey).toDateTime(), tomorrow, 60000);
        // The last window ends at the present, after today began.
        QTRY_VERIFY_WITH_TIMEOUT(node(QStringLiteral("Websites"))->value(chromiumPosition).toDateTime() > m_today, 60000);
        QTRY_COMPARE_WITH_TIMEOUT(node(QStringLiteral("Websites"))->value(FirefoxHistorySource::visitTimeStampKey).toDateTime(), real(daysAgo(1, 11)), 60000);
        ::kill(pid_t(agent.processId()), SIGTERM);
        QVERIFY(agent.waitForFinished(30000));
        QCOMPARE(agent.exitCode(), 0);

        CoreDatabase database(DatabaseModelInfo::diary(), DiaryDatabaseController::databasePath());
        QVERIFY(database.open());
        Diary& diary = *DiarySelector::selectDiaryInContext(database.context());
        for (int days = 5; days > 2; --days)
            QCOMPARE(eventsOn(diary, daysAgo(days)), QStringList{QStringLiteral("Trip 00:00")});
        QCOMPARE(eventsOn(diary, daysAgo(1)), QStringList{QStringLiteral("Meeting 15:00")});
        QCOMPARE(pagesOn(diary, daysAgo(2)), QStringList{QStringLiteral("Fox news")});
        QCOMPARE(pagesOn(diary, daysAgo(1)), (QStringList{QStringLiteral("Chromium page"), QStringLiteral("Fox in the log")}));
        QCOMPARE(pagesOn(diary, m_today), QStringList{QStringLiteral("Today's page")});
        database.close(nullptr, true);
    }

    // The agent in the middle of a big Firefox import (a sync) ends soon after SIGTERM, with
    // what it stored saved; started again, it goes on from its position and stores every
    // visit once.
    void anAgentBusyWithABigImportEndsAtOnceAndGoesOnLater()
    {
        constexpr int visits = 30000;
        const QString firefox = QDir::homePath() + QStringLiteral("/.mozilla/firefox");
        QDir(firefox).removeRecursively();
        QVERIFY(testsupport::writeFile(firefox + QStringLiteral("/profiles.ini"), "[Profile0]\nName=default\nIsRelative=1\nPath=sync.default\nDefault=1\n"));
        {
            FirefoxPlaces places(firefox + QStringLiteral("/sync.default/places.sqlite"));
            places.importVisits(visits, 50, real(daysAgo(20)), 40);
            places.checkpoint();
        }
        ElementConfigurationNode* websites = node(QStringLiteral("Websites"));
        websites->setValue(real(daysAgo(21)), FirefoxHistorySource::visitTimeStampKey);
        websites->setValue(QVariant(), FirefoxHistorySource::visitPositionKey);
        websites->setValue(real(daysAgo(21)), FirefoxHistorySource::placesTimeStampKey);
        ElementInfo::resetDefaultElements();
        const QDateTime lastVisit = real(daysAgo(20)).addSecs(qint64(visits - 1) * 40);
        const auto reached = [&] { return websites->value(FirefoxHistorySource::visitTimeStampKey).toDateTime(); };

        QProcess agent;
        agent.setProcessChannelMode(QProcess::ForwardedChannels);
        agent.start(QStringLiteral(LORVENDALE_AGENT), {QStringLiteral("-db"), QStringLiteral("connect")});
        QVERIFY(agent.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(reached() > real(daysAgo(20)), 60000);
        QVERIFY(reached() < lastVisit);
        QElapsedTimer ending;
        ending.start();
        ::kill(pid_t(agent.processId()), SIGTERM);
        QVERIFY(agent.waitForFinished(30000));
        qInfo("the busy agent ended %lld ms after SIGTERM", ending.elapsed());
        QVERIFY2(ending.elapsed() < 2000, qPrintable(QStringLiteral("%1 ms").arg(ending.elapsed())));
        QCOMPARE(agent.exitStatus(), QProcess::NormalExit);
        QCOMPARE(agent.exitCode(), 0);
        const qint64 upToPosition = real(daysAgo(20)).secsTo(reached()) / 40 + 1;
        QCOMPARE(importedPages().size() >= upToPosition, true);

        agent.start(QStringLiteral(LORVENDALE_AGENT), {QStringLiteral("-db"), QStringLiteral("connect")});
        QVERIFY(agent.waitForStarted());
        ending.restart();
        QTRY_COMPARE_WITH_TIMEOUT(reached(), lastVisit, 300000);
        qInfo("the import went on and ended %lld ms after the new start", ending.restart());
        ::kill(pid_t(agent.processId()), SIGTERM);
        QVERIFY(agent.waitForFinished(30000));
        QCOMPARE(agent.exitCode(), 0);
        const QStringList pages = importedPages();
        QCOMPARE(pages.size(), visits);
        QCOMPARE(QSet<QString>(pages.cbegin(), pages.cend()).size(), visits);
    }

private:
    // The addresses of the imported pages in the diary as the agent left it.
    static QStringList importedPages()
    {
        CoreDatabase database(DatabaseModelInfo::diary(), DiaryDatabaseController::databasePath());
        if (!database.open())
            return {};
        QStringList urls;
        for (const WebsitesElementItem* page : ContextAdditions::fetchObjectsOf<WebsitesElementItem>(*database.context(), {})) {
            if (page->url().contains(QStringLiteral("/import/")))
                urls << page->url();
        }
        database.close(nullptr, true);
        return urls;
    }
};

LORVENDALE_TEST_MAIN(CollectorsAtHomeTest)
#include "tst_collectorsathome.moc"
