#include "support/LogWatch.h"
#include "support/TestEnvironment.h"

#include "CalendarFixtures.h"
#include "collectors/CollectorTestSupport.h"
#include "model/DiaryFixture.h"

#include "MacOS/collectors/calendar/CalendarEventWriter.h"
#include "MacOS/collectors/calendar/CalendarOccurrenceQuery.h"
#include "MacOS/collectors/calendar/DaemonCalendarDataCollector.h"
#include "MacOS/collectors/days/CurrentDayDetector.h"

#include "Core/configuration/ElementConfigurationNode.h"
#include "Core/dates/DateAdditions.h"
#include "Core/model/CalendarElement.h"
#include "Core/model/CalendarElementEvent.h"
#include "Core/model/Day.h"
#include "Core/registry/ElementInfo.h"
#include "Core/store/ContextAdditions.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/sources/SourceSettings.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <ctime>

using namespace std::chrono_literals;
using namespace calendarfixtures;

namespace {

QDateTime diary(int month, int day, int hour = 0, int minute = 0)
{
    return QDateTime(QDate(2024, month, day), QTime(hour, minute), Qt::UTC);
}

QByteArray stamp(const QDateTime& date)
{
    return date.toString(QStringLiteral("yyyyMMdd")).toLatin1();
}

// How the diary was saved while it lives: the most calendar events one save inserted or deleted,
// and how often two saves came within one turn of the event loop.
class SaveRhythm : public QObject {
public:
    explicit SaveRhythm(store::Context& context)
    {
        connect(&context, &store::Context::didSave, this, [this](const store::ChangeSet& changes) {
            m_largestSave = std::max({m_largestSave, eventsIn(changes.inserted), eventsIn(changes.deleted)});
            if (m_saves > 0 && m_turns == m_turnsAtLastSave)
                ++m_savesWithinOneTurn;
            m_turnsAtLastSave = m_turns;
            ++m_saves;
        });
        m_turnTimer.setInterval(0);
        connect(&m_turnTimer, &QTimer::timeout, this, [this] { ++m_turns; });
        m_turnTimer.start();
    }

    int largestSave() const { return m_largestSave; }
    int saves() const { return m_saves; }
    int savesWithinOneTurn() const { return m_savesWithinOneTurn; }

private:
    static int eventsIn(const QList<store::ManagedObject*>& objects)
    {
        return int(std::count_if(objects.cbegin(), objects.cend(), [](const store::ManagedObject* object) { return dynamic_cast<const CalendarElementEvent*>(object) != nullptr; }));
    }

    QTimer m_turnTimer;
    qint64 m_turns = 0;
    qint64 m_turnsAtLastSave = 0;
    int m_saves = 0;
    int m_savesWithinOneTurn = 0;
    int m_largestSave = 0;
};

// A query delegate that notes what the occurrence query reports.
class Reports : public QueryDelegate {
public:
    QList<QVariantList> items;
    QList<QDateTime> positions;
    void queryEncounteredError(Query&, const foundation::Error&) override {}
    void queryFoundItems(Query&, const QVariantList& found, const QDateTime& suspendedAtDate) override
    {
        items << found;
        positions << suspendedAtDate;
    }
};

QVariantMap item(const QString& uid, const std::optional<QDateTime>& occurrence = std::nullopt)
{
    QVariantMap values{{CalendarOccurrenceQuery::idKey, uid}};
    if (occurrence)
        values.insert(CalendarOccurrenceQuery::occurrenceDateKey, *occurrence);
    return values;
}

} // namespace

Q_DECLARE_METATYPE(CalendarItem)

class CalendarCollectorTest : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_folder;
    QString m_calendars;
    std::unique_ptr<diarytest::DiaryFixture> m_fixture;
    std::unique_ptr<DaemonDataCollectorManager> m_manager;

    ConfigurationNode* node() const { return ElementInfo::elementInfoForElementId(QStringLiteral("Calendar"))->configuration(); }

    DaemonCalendarDataCollector* collector() const
    {
        return collectortest::collectorOf<DaemonCalendarDataCollector>(*m_manager);
    }

    // Starts the collector with the occurrences read from the given day on.
    void startCollecting(const std::optional<QDateTime>& occurrencesFrom = diary(3, 1))
    {
        if (occurrencesFrom)
            node()->setValue(*occurrencesFrom, DaemonCalendarDataCollector::occurrenceReachedDateKey);
        m_manager = collectortest::managerFor(m_fixture->diary());
        collector()->setWatchLatency(50ms);
        m_manager->start();
        QVERIFY(collector()->isStarted());
    }

    void awaitOccurrences()
    {
        const QDateTime tomorrow = DateAdditions::dateByAddingYears(DateAdditions::currentDiaryDateWithZeroTime(), 0, 0, 1);
        QTRY_COMPARE_WITH_TIMEOUT(node()->value(DaemonCalendarDataCollector::occurrenceReachedDateKey).toDateTime(), tomorrow, 20000);
        QTRY_COMPARE(collector()->occurrenceQueryController()->queuedItemCount(), 0);
    }

    // "title from-to" of the day's events, sorted.
    QStringList eventsOn(const QDateTime& date) const
    {
        QStringList events;
        Day* day = m_fixture->diary()->dayWithDate(date, false);
        if (!day)
            return events;
        for (const CalendarElementEvent* event : day->calendarElement()->events()) {
            events << QStringLiteral("%1 %2-%3%4").arg(event->title(), event->beginDate().toString(QStringLiteral("dd.HH:mm")),
                event->endDate().toString(QStringLiteral("dd.HH:mm")), event->wasDeleted() ? QStringLiteral(" deleted") : QString());
        }
        events.sort();
        return events;
    }

    QList<CalendarElementEvent*> storedEvents(const QString& uid) const
    {
        return ContextAdditions::fetchObjectsOf<CalendarElementEvent>(m_fixture->context(), store::Predicate::withFormat(QStringLiteral("id=%@"), uid));
    }

    QString file(const QString& name) const { return m_calendars + QStringLiteral("/personal/") + name; }

    // Hands the items to the controller as its query reports them, and waits until they are
    // stored.
    void collect(QueryController& controller, const QVariantList& items) const
    {
        const QDateTime tomorrow = DateAdditions::dateByAddingYears(DateAdditions::currentDiaryDateWithZeroTime(), 0, 0, 1);
        controller.queryFoundItems(*controller.query(), items, tomorrow);
        QTRY_COMPARE_WITH_TIMEOUT(controller.queuedItemCount(), 0, 20000);
    }

    // Writes a calendar file dated before the collector's start, so that only the occurrences
    // read it.
    bool writeEarlier(const QString& path, const QByteArray& text) const
    {
        return write(path, text) && testsupport::setModificationTime(path, QDateTime::currentDateTimeUtc().addDays(-1));
    }

private Q_SLOTS:
    void initTestCase()
    {
        qputenv("TZ", "Europe/Berlin");
        tzset();
        DateAdditions::updateSystemTimeZone();
        foundation::ClassRegistry::shared().registerClass<DaemonCalendarDataCollector>();
        ElementInfo::elementsConfiguration()->setValue(QVariantList{QVariantMap{{ElementInfo::elementIdKey, QStringLiteral("Calendar")}}},
            ElementInfo::defaultElementsKey);
        m_calendars = m_folder.filePath(QStringLiteral("calendars"));
        sources::SourceSettings::defaults().setValue(sources::SourceSettings::calendarFoldersKey, QStringList{m_calendars});
    }

    void init()
    {
        QDir(m_calendars).removeRecursively();
        QVERIFY(QDir().mkpath(m_calendars + QStringLiteral("/personal")));
        for (const QString& key : {DaemonCalendarDataCollector::modificationReachedDateKey, DaemonCalendarDataCollector::occurrenceReachedDateKey,
                 DaemonCalendarDataCollector::olderOccurrenceReachedDateKey})
            node()->setValue(QVariant(), key);
        m_fixture = std::make_unique<diarytest::DiaryFixture>();
    }

    void cleanup()
    {
        collectortest::endManager(m_manager);
        m_fixture.reset();
    }

    // A first start reads what files were written after it, and the occurrences of the last
    // two weeks.
    void aFirstStartCollectsTheLastTwoWeeks()
    {
        const QDateTime today = DateAdditions::currentDiaryDateWithZeroTime();
        const QDateTime daysAgo5 = today.addDays(-5);
        QVERIFY(writeEarlier(file(QStringLiteral("trip.ics")), calendar(allDay("trip", "Trip", stamp(daysAgo5), stamp(today.addDays(-2))))));
        QVERIFY(writeEarlier(file(QStringLiteral("old.ics")), calendar(allDay("old", "Old", stamp(today.addDays(-20)), stamp(today.addDays(-19))))));
        QVERIFY(writeEarlier(file(QStringLiteral("soon.ics")), calendar(allDay("soon", "Soon", stamp(today.addDays(2)), stamp(today.addDays(3))))));
        // Settings keep whole seconds.
        const QDateTime before = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch(), Qt::UTC);
        startCollecting(std::nullopt);
        const QDateTime modification = node()->value(DaemonCalendarDataCollector::modificationReachedDateKey).toDateTime();
        QVERIFY(modification >= before && modification <= QDateTime::currentDateTimeUtc());
        awaitOccurrences();

        for (int day = 5; day > 2; --day) {
            const QDateTime date = today.addDays(-day);
            QCOMPARE(eventsOn(date), QStringList{QStringLiteral("Trip %1.00:00-%2.00:00").arg(date.toString(QStringLiteral("dd")), date.addDays(1).toString(QStringLiteral("dd")))});
        }
        QCOMPARE(storedEvents(QStringLiteral("trip")).size(), 3);
        QVERIFY(storedEvents(QStringLiteral("old")).isEmpty());
        QVERIFY(storedEvents(QStringLiteral("soon")).isEmpty());
    }

    // Each day gets its part of an event; a time of day shows the wall clock, whole days stay
    // as they are.
    void anEventIsStoredOnEachDayItTouches()
    {
        QVERIFY(writeEarlier(file(QStringLiteral("night.ics")),
            calendar(berlinZone() + vevent("night", "Night shift", "DTSTART;TZID=Europe/Berlin:20240312T220000\r\nDTEND;TZID=Europe/Berlin:20240314T020000\r\n"))));
        QVERIFY(writeEarlier(file(QStringLiteral("utc.ics")), calendar(timed("utc", "Call", "20240315T090000Z", "20240315T100000Z"))));
        QVERIFY(writeEarlier(file(QStringLiteral("fair.ics")), calendar(allDay("fair", "Fair", "20240316", "20240318"))));
        startCollecting();
        awaitOccurrences();
        QCOMPARE(eventsOn(diary(3, 12)), QStringList{QStringLiteral("Night shift 12.22:00-13.00:00")});
        QCOMPARE(eventsOn(diary(3, 13)), QStringList{QStringLiteral("Night shift 13.00:00-14.00:00")});
        QCOMPARE(eventsOn(diary(3, 14)), QStringList{QStringLiteral("Night shift 14.00:00-14.02:00")});
        // 09:00 UTC is 10:00 in Berlin's winter.
        QCOMPARE(eventsOn(diary(3, 15)), QStringList{QStringLiteral("Call 15.10:00-15.11:00")});
        QCOMPARE(eventsOn(diary(3, 16)), QStringList{QStringLiteral("Fair 16.00:00-17.00:00")});
        QCOMPARE(eventsOn(diary(3, 17)), QStringList{QStringLiteral("Fair 17.00:00-18.00:00")});
        CalendarElementEvent* call = storedEvents(QStringLiteral("utc")).first();
        QCOMPARE(call->calendar(), QStringLiteral("personal"));
        QCOMPARE(call->changeDate(), QDateTime(QDate(2024, 1, 1), QTime(12, 0), Qt::UTC));
        QCOMPARE(call->importState(), 0);
    }

    // A repeating event reported from one occurrence on is read again from there: the days
    // before keep what they hold, and a day on which the user deleted it keeps it deleted.
    void aRepeatingEventIsReadAgainFromTheReportedOccurrence()
    {
        const QByteArray rule = "DTSTART;TZID=Europe/Berlin:20240304T090000\r\nDTEND;TZID=Europe/Berlin:20240304T100000\r\nRRULE:FREQ=WEEKLY;COUNT=4\r\n";
        QVERIFY(writeEarlier(file(QStringLiteral("weekly.ics")), calendar(berlinZone() + vevent("weekly", "Standup", rule))));
        startCollecting();
        awaitOccurrences();
        QCOMPARE(storedEvents(QStringLiteral("weekly")).size(), 4);
        Day* eighteenth = m_fixture->diary()->dayWithDate(diary(3, 18));
        eighteenth->calendarElement()->events().first()->setWasDeleted(true);
        QVERIFY(m_fixture->save());

        QVERIFY(writeEarlier(file(QStringLiteral("weekly.ics")), calendar(berlinZone() + vevent("weekly", "Daily sync", rule))));
        QueryController& occurrences = *collector()->occurrenceQueryController();
        collect(occurrences, {item(QStringLiteral("weekly"), diary(3, 11, 9))});
        QCOMPARE(eventsOn(diary(3, 4)), QStringList{QStringLiteral("Standup 04.09:00-04.10:00")});
        QCOMPARE(eventsOn(diary(3, 11)), QStringList{QStringLiteral("Daily sync 11.09:00-11.10:00")});
        QCOMPARE(eventsOn(diary(3, 18)), QStringList{QStringLiteral("Daily sync 18.09:00-18.10:00 deleted")});
        QCOMPARE(eventsOn(diary(3, 25)), QStringList{QStringLiteral("Daily sync 25.09:00-25.10:00")});
        QCOMPARE(storedEvents(QStringLiteral("weekly")).size(), 4);

        // Without an occurrence the whole event is read again.
        collect(occurrences, {item(QStringLiteral("weekly"))});
        QCOMPARE(eventsOn(diary(3, 4)), QStringList{QStringLiteral("Daily sync 04.09:00-04.10:00")});
        QVERIFY(!m_fixture->context().hasChanges());
    }

    void oneItemPerEventOfABatch_data()
    {
        QTest::addColumn<QVariantList>("items");
        QTest::addColumn<QVariant>("occurrence");
        const QDateTime early = diary(3, 4);
        const QDateTime late = diary(3, 11);
        QTest::newRow("the whole event wins") << QVariantList{item(QStringLiteral("x"), early), item(QStringLiteral("x"))} << QVariant();
        QTest::newRow("also when it came first") << QVariantList{item(QStringLiteral("x")), item(QStringLiteral("x"), early)} << QVariant();
        QTest::newRow("the earlier occurrence") << QVariantList{item(QStringLiteral("x"), late), item(QStringLiteral("x"), early)} << QVariant(early);
        QTest::newRow("kept when the later comes second") << QVariantList{item(QStringLiteral("x"), early), item(QStringLiteral("x"), late)} << QVariant(early);
    }
    void oneItemPerEventOfABatch()
    {
        QFETCH(QVariantList, items);
        QFETCH(QVariant, occurrence);
        const QList<CalendarItem> reduced = CalendarItem::reduced(items + QVariantList{item(QStringLiteral("y"))});
        QCOMPARE(reduced.size(), 2);
        QCOMPARE(reduced.first().uid, QStringLiteral("x"));
        QCOMPARE(reduced.first().occurrenceDate ? QVariant(*reduced.first().occurrenceDate) : QVariant(), occurrence);
    }

    // Files written while the collector runs are read whole; one without an event is logged.
    void writtenFilesAreReadAndDeletedEventsLeave()
    {
        QVERIFY(writeEarlier(file(QStringLiteral("trip.ics")), calendar(allDay("trip", "Trip", "20240312", "20240315"))));
        startCollecting();
        awaitOccurrences();
        QCOMPARE(storedEvents(QStringLiteral("trip")).size(), 3);

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("unable to find UID in ics file at path .*/todo.ics")));
        QVERIFY(write(file(QStringLiteral("todo.ics")), calendar("BEGIN:VTODO\r\nSUMMARY:Nothing\r\nEND:VTODO\r\n")));
        QVERIFY(write(file(QStringLiteral("talk.ics")), calendar(timed("talk", "Talk", "20240320T130000Z", "20240320T140000Z"))));
        QTRY_COMPARE_WITH_TIMEOUT(eventsOn(diary(3, 20)), QStringList{QStringLiteral("Talk 20.14:00-20.15:00")}, 20000);

        // Deleted from the calendar: gone from every day at once.
        QVERIFY(QFile::remove(file(QStringLiteral("trip.ics"))));
        QTRY_VERIFY_WITH_TIMEOUT(storedEvents(QStringLiteral("trip")).isEmpty(), 20000);
        QCOMPARE(eventsOn(diary(3, 13)), QStringList());
        QCOMPARE(storedEvents(QStringLiteral("talk")).size(), 1);
    }

    void thePositionsWhereTheQueriesStart()
    {
        const QDateTime future = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch(), Qt::UTC).addDays(3);
        node()->setValue(future, DaemonCalendarDataCollector::modificationReachedDateKey);
        node()->setValue(diary(2, 1), DaemonCalendarDataCollector::olderOccurrenceReachedDateKey);
        m_manager = collectortest::managerFor(m_fixture->diary());
        DaemonCalendarDataCollector* calendar = collector();
        calendar->start();
        const std::optional<QDateTime> modification = calendar->reachedDateOfQueryController(*calendar->modificationQueryController());
        // Now for this run; the stored position stays.
        QVERIFY(modification && *modification <= QDateTime::currentDateTimeUtc());
        QCOMPARE(node()->value(DaemonCalendarDataCollector::modificationReachedDateKey).toDateTime(), future);
        // The older key of the occurrences is taken over.
        node()->setValue(QVariant(), DaemonCalendarDataCollector::occurrenceReachedDateKey);
        QCOMPARE(calendar->reachedDateOfQueryController(*calendar->occurrenceQueryController()), std::optional<QDateTime>(diary(2, 1)));
        QCOMPARE(node()->value(DaemonCalendarDataCollector::occurrenceReachedDateKey).toDateTime(), diary(2, 1));
        // One far ahead (the clock was set back) starts at the present. A pass of the running
        // query may store where it stands meanwhile, which is tomorrow at most.
        node()->setValue(DateAdditions::currentDiaryDate().addDays(10), DaemonCalendarDataCollector::occurrenceReachedDateKey);
        const QDateTime tomorrow = DateAdditions::dateByAddingYears(DateAdditions::currentDiaryDateWithZeroTime(), 0, 0, 1);
        QVERIFY(*calendar->reachedDateOfQueryController(*calendar->occurrenceQueryController()) <= tomorrow);
        calendar->stop();
    }

    // An event stored by an earlier run, in the diary before the collector starts.
    void storeEarlierEvent(const QString& uid, const QDateTime& day)
    {
        CalendarElementEvent* event = CalendarElementEvent::insert(&m_fixture->context());
        event->setId(uid);
        event->setTitle(QStringLiteral("Earlier"));
        event->setBeginDate(day.addSecs(3600));
        event->setEndDate(day.addSecs(7200));
        event->setElement(m_fixture->diary()->dayWithDate(day)->calendarElement());
        QVERIFY(m_fixture->save());
    }

    // A calendar file whose components nest a hundred thousand levels deep would overflow the
    // calendar library's stack at every start: it is left out with one log line, and the other
    // calendars are collected.
    void aCalendarThatNestsTooDeeplyIsLeftOut()
    {
        storeEarlierEvent(QStringLiteral("earlier"), diary(3, 2));
        QByteArray deep = "BEGIN:VCALENDAR\r\n";
        for (int level = 0; level < 100000; ++level)
            deep += "BEGIN:VEVENT\r\nUID:deep" + QByteArray::number(level) + "\r\nDTSTART:20240312T090000Z\r\n";
        QVERIFY(writeEarlier(file(QStringLiteral("deep.ics")), deep));
        QVERIFY(writeEarlier(file(QStringLiteral("trip.ics")), calendar(allDay("trip", "Trip", "20240312", "20240314"))));
        const testsupport::LogWatch refused(QStringLiteral("deep.ics"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("unable to parse ics file at path .*/deep.ics: its components nest deeper")));
        startCollecting();
        awaitOccurrences();
        QCOMPARE(storedEvents(QStringLiteral("trip")).size(), 2);
        QVERIFY(storedEvents(QStringLiteral("deep0")).isEmpty());
        QCOMPARE(storedEvents(QStringLiteral("earlier")).size(), 1);

        // Written again while the collector runs: told once more, and still left out.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("unable to parse ics file at path .*/deep.ics: its components nest deeper")));
        QVERIFY(write(file(QStringLiteral("deep.ics")), deep + "END:VEVENT\r\n"));
        QVERIFY(write(file(QStringLiteral("talk.ics")), calendar(timed("talk", "Talk", "20240320T130000Z", "20240320T140000Z"))));
        QTRY_COMPARE_WITH_TIMEOUT(storedEvents(QStringLiteral("talk")).size(), 1, 20000);
        QCOMPARE(refused.count(), 2);
        QCOMPARE(storedEvents(QStringLiteral("trip")).size(), 2);
    }

    // An event that repeats every second is stored a few occurrences per save, with the event
    // loop turning between saves, while the other calendars are collected.
    void anEventOfEverySecondIsStoredInTurns()
    {
        storeEarlierEvent(QStringLiteral("earlier"), diary(3, 2));
        QVERIFY(writeEarlier(file(QStringLiteral("ticks.ics")),
            calendar(vevent("ticks", "Tick", "DTSTART:20240310T080000Z\r\nDURATION:PT1S\r\nRRULE:FREQ=SECONDLY;UNTIL=20240310T080959Z\r\n"))));
        QVERIFY(writeEarlier(file(QStringLiteral("talk.ics")), calendar(timed("talk", "Talk", "20240320T130000Z", "20240320T140000Z"))));
        const SaveRhythm rhythm(m_fixture->context());
        startCollecting();
        awaitOccurrences();
        QCOMPARE(storedEvents(QStringLiteral("ticks")).size(), 600);
        QCOMPARE(eventsOn(diary(3, 10)).first(), QStringLiteral("Tick 10.09:00-10.09:00"));
        QCOMPARE(storedEvents(QStringLiteral("talk")).size(), 1);
        QCOMPARE(storedEvents(QStringLiteral("earlier")).size(), 1);
        QVERIFY(rhythm.saves() >= 60);
        QVERIFY2(rhythm.largestSave() <= CalendarEventWriter::maximumChangesPerTransaction, qPrintable(QString::number(rhythm.largestSave())));
        QCOMPARE(rhythm.savesWithinOneTurn(), 0);
    }

    // An event that lasts for ever, or ten years, is stored on the days of the window it is read
    // in, up to today; one of negative length is no event.
    void theDaysOfAnEventEndWithTheWindow()
    {
        const QDateTime today = DateAdditions::currentDiaryDateWithZeroTime();
        const QDateTime from = today.addDays(-20);
        const QDateTime started = today.addDays(-5);
        QVERIFY(writeEarlier(file(QStringLiteral("forever.ics")),
            calendar(vevent("forever", "Forever", "DTSTART:" + stamp(started) + "T120000Z\r\nDURATION:P99999999W\r\n"))));
        QVERIFY(writeEarlier(file(QStringLiteral("decade.ics")), calendar(allDay("decade", "Decade", stamp(today.addYears(-5)), stamp(today.addYears(5))))));
        QVERIFY(writeEarlier(file(QStringLiteral("backwards.ics")),
            calendar(vevent("backwards", "Backwards", "DTSTART:" + stamp(started) + "T120000Z\r\nDURATION:-P99999999W\r\n"))));
        const SaveRhythm rhythm(m_fixture->context());
        startCollecting(from);
        awaitOccurrences();
        const QList<CalendarElementEvent*> forever = storedEvents(QStringLiteral("forever"));
        QCOMPARE(forever.size(), 6);
        const QList<CalendarElementEvent*> decade = storedEvents(QStringLiteral("decade"));
        QCOMPARE(decade.size(), 21);
        for (const CalendarElementEvent* event : forever + decade)
            QVERIFY2(event->beginDate() < today.addDays(1) && event->endDate() <= today.addDays(1), qPrintable(event->endDate().toString()));
        QVERIFY(storedEvents(QStringLiteral("backwards")).isEmpty());
        QVERIFY(rhythm.largestSave() <= CalendarEventWriter::maximumChangesPerTransaction);
    }

    // A calendar of many events that goes leaves the diary a few events per save.
    void manyDeletedEventsLeaveInTurns()
    {
        QByteArray events;
        for (int number = 0; number < 40; ++number)
            events += allDay("many" + QByteArray::number(number), "Many", "20240312", "20240313");
        QVERIFY(writeEarlier(file(QStringLiteral("many.ics")), calendar(events)));
        startCollecting();
        awaitOccurrences();
        QCOMPARE(eventsOn(diary(3, 12)).size(), 40);
        const SaveRhythm rhythm(m_fixture->context());
        QVERIFY(QFile::remove(file(QStringLiteral("many.ics"))));
        QTRY_COMPARE_WITH_TIMEOUT(eventsOn(diary(3, 12)).size(), 0, 20000);
        QVERIFY(rhythm.saves() >= 4);
        QVERIFY(rhythm.largestSave() <= CalendarEventWriter::maximumChangesPerTransaction);
        QCOMPARE(rhythm.savesWithinOneTurn(), 0);
    }

    // Reading a large calendar ends at once when its query goes, as at a program's end: the
    // read is cut short rather than waited for.
    void readingALargeCalendarEndsAtOnceWhenTheQueryGoes()
    {
        QByteArray events;
        for (int number = 0; number < 100000; ++number)
            events += timed("large" + QByteArray::number(number), "Large", "20240312T090000Z", "20240312T100000Z");
        QVERIFY(write(file(QStringLiteral("large.ics")), calendar(events)));
        CurrentDayDetector detector;
        auto query = std::make_unique<CalendarOccurrenceQuery>(DiaryClock(), &detector);
        Reports reports;
        query->setDelegate(&reports);
        QElapsedTimer reading;
        reading.start();
        query->startFromDate(diary(3, 1));
        QVERIFY(query->isFetching());
        query->dispose();
        query.reset();
        QVERIFY2(reading.elapsed() < 1000, qPrintable(QString::number(reading.elapsed())));
        QCOMPARE(reports.items.size(), 0);
    }

    // A batch that cannot be saved keeps the position where it was.
    void aBatchThatCannotBeSavedKeepsThePosition()
    {
        QVERIFY(writeEarlier(file(QStringLiteral("talk.ics")), calendar(timed("talk", "Talk", "20240320T130000Z", "20240320T140000Z"))));
        startCollecting();
        awaitOccurrences();
        const QVariant position = node()->value(DaemonCalendarDataCollector::occurrenceReachedDateKey);
        QueryController& occurrences = *collector()->occurrenceQueryController();
        occurrences.setRetryInterval(1h);
        std::unique_ptr<store::sqlite::Connection> other = m_fixture->holdWriteLock();
        const testsupport::LogWatch keptPosition(QStringLiteral("not every found item was stored"));
        occurrences.queryFoundItems(*occurrences.query(), {item(QStringLiteral("talk"))}, DateAdditions::currentDiaryDate().addDays(5));
        QTRY_VERIFY(keptPosition.seen());
        QCOMPARE(occurrences.queuedItemCount(), 0);
        QCOMPARE(node()->value(DaemonCalendarDataCollector::occurrenceReachedDateKey), position);
        QVERIFY(!m_fixture->context().hasChanges());
        QVERIFY(other->exec(QStringLiteral("ROLLBACK"), nullptr));
    }

    // Past midnight the occurrence query reads exactly the new day.
    void midnightBringsOneNewWindow()
    {
        QVERIFY(write(file(QStringLiteral("a.ics")), calendar(timed("thirteenth", "13th", "20240313T090000Z", "20240313T100000Z"))));
        QVERIFY(write(file(QStringLiteral("b.ics")), calendar(timed("fourteenth", "14th", "20240314T090000Z", "20240314T100000Z"))));
        QDateTime now = diary(3, 12, 23, 59);
        const DiaryClock clock([&now] { return now; });
        CurrentDayDetector detector(clock);
        CalendarOccurrenceQuery query(clock, &detector);
        Reports reports;
        query.setDelegate(&reports);
        query.startFromDate(diary(3, 13));
        QVERIFY(query.isWaitingForNextDay());
        now = diary(3, 13, 0, 1);
        detector.check();
        QTRY_COMPARE(reports.items.size(), 1);
        QCOMPARE(reports.positions.first(), diary(3, 14));
        QCOMPARE(reports.items.first(), QVariantList{QVariantMap({{CalendarOccurrenceQuery::idKey, QStringLiteral("thirteenth")},
                                                        {CalendarOccurrenceQuery::occurrenceDateKey, diary(3, 13, 10)}})});
        query.resume();
        QVERIFY(query.isWaitingForNextDay());
        QTest::qWait(100);
        QCOMPARE(reports.items.size(), 1);

        // A result that arrives after the query stopped is dropped.
        query.startFromDate(diary(3, 1));
        QVERIFY(query.isFetching());
        const testsupport::LogWatch dropped(QStringLiteral("received result too late"));
        query.stop();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("received result too late")));
        QTRY_VERIFY(dropped.seen());
        QCOMPARE(reports.items.size(), 1);
    }
};

LORVENDALE_TEST_MAIN(CalendarCollectorTest)
#include "tst_calendarcollector.moc"
