#include "support/LogWatch.h"
#include "support/TestEnvironment.h"

#include "CalendarFixtures.h"

#include "platform/sources/CalendarChangeWatch.h"
#include "platform/sources/CalendarFile.h"
#include "platform/sources/CalendarStore.h"
#include "platform/sources/SourceSettings.h"
#include "platform/foundation/UserDefaults.h"

#include <QApplication>
#include <QDir>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <ctime>

using namespace std::chrono_literals;
using namespace calendarfixtures;
namespace CalendarStore = sources::CalendarStore;

namespace {

QDateTime utc(int month, int day, int hour = 0, int minute = 0)
{
    return QDateTime(QDate(2024, month, day), QTime(hour, minute), Qt::UTC);
}

// A repeating meeting in Berlin time: one date left out, one moved, one cancelled, and the
// change to summer time on the way.
QByteArray standups()
{
    return calendar(berlinZone()
            + vevent("weekly@test", "Standup",
                "DTSTART;TZID=Europe/Berlin:20240304T090000\r\nDTEND;TZID=Europe/Berlin:20240304T100000\r\nRRULE:FREQ=WEEKLY;COUNT=6\r\n"
                "EXDATE;TZID=Europe/Berlin:20240311T090000\r\n")
            + vevent("weekly@test", "Standup moved",
                "RECURRENCE-ID;TZID=Europe/Berlin:20240318T090000\r\nDTSTART;TZID=Europe/Berlin:20240319T140000\r\n"
                "DTEND;TZID=Europe/Berlin:20240319T150000\r\n")
            + vevent("weekly@test", "Standup",
                "RECURRENCE-ID;TZID=Europe/Berlin:20240325T090000\r\nDTSTART;TZID=Europe/Berlin:20240325T090000\r\n"
                "DTEND;TZID=Europe/Berlin:20240325T100000\r\nSTATUS:CANCELLED\r\n"),
        "X-WR-CALNAME:Work\r\n");
}

QStringList startsOf(const QList<sources::CalendarEventOccurrence>& occurrences)
{
    QStringList starts;
    for (const sources::CalendarEventOccurrence& occurrence : occurrences)
        starts << occurrence.startDate.toString(Qt::ISODate) + QLatin1Char(' ') + occurrence.title;
    return starts;
}

} // namespace

class CalendarStoreTest : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_folder;
    QString m_root;

    QList<sources::CalendarEventOccurrence> occurrences(const QDateTime& from, const QDateTime& to, const std::optional<QString>& uid = std::nullopt)
    {
        const QList<sources::Calendar> calendars = CalendarStore::calendars();
        return CalendarStore::eventsWithPredicate(
            uid ? CalendarStore::eventPredicate(from, to, *uid, calendars) : CalendarStore::eventPredicate(from, to, calendars));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Floating times are read in the system's zone.
        qputenv("TZ", "Asia/Tokyo");
        tzset();
        m_root = m_folder.filePath(QStringLiteral("calendars"));
        sources::SourceSettings::defaults().setValue(sources::SourceSettings::calendarFoldersKey,
            QStringList{m_root, m_folder.filePath(QStringLiteral("work.ics")), m_folder.filePath(QStringLiteral("absent"))});
    }

    void init()
    {
        QDir(m_root).removeRecursively();
        QFile::remove(m_folder.filePath(QStringLiteral("work.ics")));
    }

    // A folder of one file per event is one calendar, named as vdir programs name it; a file
    // of many events is one, named by itself.
    void calendarsAreFoldersAndFiles()
    {
        QVERIFY(write(m_root + QStringLiteral("/personal/a.ics"), calendar(allDay("a", "Holiday", "20240312", "20240315"))));
        QVERIFY(write(m_root + QStringLiteral("/personal/b.ics"), calendar(allDay("b", "Party", "20240316", "20240317"))));
        QVERIFY(write(m_root + QStringLiteral("/personal/displayname"), "Personal\n"));
        QVERIFY(write(m_root + QStringLiteral("/team/c.ics"), calendar(allDay("c", "Offsite", "20240316", "20240317"))));
        QVERIFY(write(m_root + QStringLiteral("/team/notes.txt"), "not a calendar"));
        QVERIFY(write(m_folder.filePath(QStringLiteral("work.ics")), standups()));
        const QList<sources::Calendar> calendars = CalendarStore::calendars();
        QCOMPARE(calendars.size(), 3);
        QCOMPARE(calendars.at(0).title, QStringLiteral("Personal"));
        QCOMPARE(calendars.at(0).files.size(), 2);
        QCOMPARE(calendars.at(1).title, QStringLiteral("team"));
        QCOMPARE(calendars.at(2).title, QStringLiteral("Work"));
        QCOMPARE(CalendarStore::eventUIDs(calendars), (QSet<QString>{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("weekly@test")}));

        const QList<sources::CalendarEventOccurrence> found = occurrences(utc(3, 15), utc(3, 17));
        QCOMPARE(startsOf(found), (QStringList{QStringLiteral("2024-03-16T00:00:00Z Party"), QStringLiteral("2024-03-16T00:00:00Z Offsite")}));
        QCOMPARE(found.first().calendarTitle, QStringLiteral("Personal"));
    }

    // Repetitions, left-out and moved occurrences, cancellations and the zone's summer time.
    void repeatingEventsAreExpanded()
    {
        QVERIFY(write(m_folder.filePath(QStringLiteral("work.ics")), standups()));
        const QList<sources::CalendarEventOccurrence> all = occurrences(utc(1, 1), utc(6, 1));
        QCOMPARE(startsOf(all), (QStringList{QStringLiteral("2024-03-04T08:00:00Z Standup"), QStringLiteral("2024-03-19T13:00:00Z Standup moved"),
                                    QStringLiteral("2024-04-01T07:00:00Z Standup"), QStringLiteral("2024-04-08T07:00:00Z Standup")}));
        QCOMPARE(all.first().endDate, utc(3, 4, 9));
        QVERIFY(!all.first().isAllDay);
        QCOMPARE(all.first().uid, QStringLiteral("weekly@test"));
        QCOMPARE(all.first().dateStamp, utc(1, 1, 12));
        QCOMPARE(all.first().calendarTitle, QStringLiteral("Work"));

        // A window and one event: only what meets the window.
        QCOMPARE(startsOf(occurrences(utc(3, 10), utc(3, 20), QStringLiteral("weekly@test"))), QStringList{QStringLiteral("2024-03-19T13:00:00Z Standup moved")});
        QVERIFY(occurrences(utc(3, 10), utc(3, 20), QStringLiteral("other")).isEmpty());
        // An occurrence that began before the window but lasts into it meets it.
        QCOMPARE(occurrences(utc(4, 1, 7, 30), utc(4, 2)).size(), 1);
    }

    void timesAreReadInTheirZones_data()
    {
        QTest::addColumn<QByteArray>("times");
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<bool>("allDay");
        QTest::newRow("UTC") << QByteArray("DTSTART:20240312T090000Z\r\nDTEND:20240312T100000Z\r\n") << utc(3, 12, 9) << utc(3, 12, 10) << false;
        QTest::newRow("a zone the system knows, without its definition")
            << QByteArray("DTSTART;TZID=America/New_York:20240312T090000\r\nDURATION:PT30M\r\n") << utc(3, 12, 13) << utc(3, 12, 13, 30) << false;
        QTest::newRow("a zone by its Windows name") << QByteArray("DTSTART;TZID=W. Europe Standard Time:20240312T090000\r\nDTEND;TZID=W. Europe Standard Time:20240312T093000\r\n")
                                                    << utc(3, 12, 8) << utc(3, 12, 8, 30) << false;
        QTest::newRow("a zone behind a program's prefix")
            << QByteArray("DTSTART;TZID=/freeassociation.sourceforge.net/Europe/London:20240312T090000\r\nDTEND;TZID=/freeassociation.sourceforge.net/Europe/London:20240312T100000\r\n")
            << utc(3, 12, 9) << utc(3, 12, 10) << false;
        QTest::newRow("floating: the system's zone") << QByteArray("DTSTART:20240312T090000\r\nDTEND:20240312T100000\r\n") << utc(3, 12, 0) << utc(3, 12, 1) << false;
        QTest::newRow("no end: a moment") << QByteArray("DTSTART:20240312T090000Z\r\n") << utc(3, 12, 9) << utc(3, 12, 9) << false;
        QTest::newRow("days as they stand") << QByteArray("DTSTART;VALUE=DATE:20240312\r\nDTEND;VALUE=DATE:20240315\r\n") << utc(3, 12) << utc(3, 15) << true;
        QTest::newRow("a whole day without end") << QByteArray("DTSTART;VALUE=DATE:20240312\r\n") << utc(3, 12) << utc(3, 13) << true;
        QTest::newRow("days by duration") << QByteArray("DTSTART;VALUE=DATE:20240312\r\nDURATION:P2D\r\n") << utc(3, 12) << utc(3, 14) << true;
    }
    void timesAreReadInTheirZones()
    {
        QFETCH(QByteArray, times);
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        QFETCH(bool, allDay);
        QVERIFY(write(m_root + QStringLiteral("/zones/e.ics"), calendar(vevent("zoned", "Zoned", times))));
        const QList<sources::CalendarEventOccurrence> found = occurrences(utc(3, 1), utc(4, 1));
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.first().startDate, start);
        QCOMPARE(found.first().endDate, end);
        QCOMPARE(found.first().isAllDay, allDay);
    }

    // Each event of a file has a digest of its own, which changes with the event alone.
    void digestsTellWhichEventChanged()
    {
        const QString path = m_root + QStringLiteral("/digests/all.ics");
        QVERIFY(write(path, calendar(allDay("one", "One", "20240312", "20240313") + allDay("two", "Two", "20240312", "20240313"))));
        const auto before = CalendarStore::eventDigestsInFile(path);
        QVERIFY(before && before->size() == 2);
        QVERIFY(write(path, calendar(allDay("one", "One", "20240312", "20240313") + allDay("two", "Two again", "20240312", "20240313"))));
        QVERIFY(testsupport::setModificationTime(path, QDateTime::currentDateTimeUtc().addSecs(5)));
        const auto after = CalendarStore::eventDigestsInFile(path);
        QCOMPARE(after->at(0).uid, QStringLiteral("one"));
        QCOMPARE(after->at(0).digest, before->at(0).digest);
        QVERIFY(after->at(1).digest != before->at(1).digest);

        QString why;
        QVERIFY(!CalendarStore::eventDigestsInFile(m_root + QStringLiteral("/digests/none.ics"), &why));
        QVERIFY(!why.isEmpty());
        QVERIFY(write(m_root + QStringLiteral("/digests/broken.ics"), "BEGIN:VCALENDAR\r\nSUMMARY:no event\r\n"));
        const auto broken = CalendarStore::eventDigestsInFile(m_root + QStringLiteral("/digests/broken.ics"));
        QVERIFY(!broken || broken->isEmpty());
    }

    // A file that nests far deeper than calendars do would overflow the library's stack, one of
    // countless made-up events would fill the memory: each is refused before the library sees
    // it, logged once, and the other calendars are still read.
    void hostileFilesAreRefused_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("reason");
        const QString tooDeep = QStringLiteral("its components nest deeper than");
        const int levels = sources::CalendarOutline::maximumNesting + 1;
        QByteArray hundredThousand = "BEGIN:VCALENDAR\r\n";
        for (int level = 0; level < 100000; ++level)
            hundredThousand += "BEGIN:VEVENT\r\nUID:deep\r\n";
        QTest::newRow("a hundred thousand levels") << hundredThousand << tooDeep;
        QByteArray justTooDeep = "BEGIN:VCALENDAR\r\n";
        for (int level = 1; level < levels; ++level)
            justTooDeep += "BEGIN:X-LEVEL\r\n";
        for (int level = 1; level < levels; ++level)
            justTooDeep += "END:X-LEVEL\r\n";
        QTest::newRow("one level more than allowed, closed again") << justTooDeep + "END:VCALENDAR\r\n" << tooDeep;
        // Inside one event, written so that only the library's own reading of lines nests.
        const auto inEvent = [](const QByteArray& opening, const QByteArray& lineEnd) {
            QByteArray text = "BEGIN:VCALENDAR" + lineEnd + "BEGIN:VEVENT" + lineEnd + "UID:nested" + lineEnd + "DTSTART:20240312T090000Z" + lineEnd;
            for (int level = 0; level < levels; ++level)
                text += opening + lineEnd;
            for (int level = 0; level < levels; ++level)
                text += "END:VALARM" + lineEnd;
            return text + "END:VEVENT" + lineEnd + "END:VCALENDAR" + lineEnd;
        };
        QTest::newRow("folded names") << inEvent("BEG\r\n IN:VALARM", "\r\n") << tooDeep;
        QTest::newRow("bare carriage returns, lower case, parameters") << inEvent("begin;x-a=1:valarm", "\r") << tooDeep;
        QTest::newRow("blanks before the colon") << inEvent("BEGIN :VALARM", "\n") << tooDeep;
        QTest::newRow("indented after an empty line") << inEvent("\r\n BEGIN:VALARM", "\r\n") << tooDeep;
        QByteArray tiny;
        for (int number = 0; number <= sources::CalendarOutline::maximumEvents; ++number)
            tiny += "BEGIN:VEVENT\nUID:" + QByteArray::number(number) + "\nEND:VEVENT\n";
        QTest::newRow("more events than a calendar holds") << tiny << QStringLiteral("it holds more than");
    }
    void hostileFilesAreRefused()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, reason);
        const QString deep = m_root + QStringLiteral("/mixed/deep.ics");
        QVERIFY(write(deep, text));
        QVERIFY(write(m_root + QStringLiteral("/mixed/good.ics"),
            calendar(vevent("good", "Good", "DTSTART:20240312T090000Z\r\nDTEND:20240312T100000Z\r\n",
                "BEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:-PT5M\r\nEND:VALARM\r\n"))));
        const testsupport::LogWatch refused(deep);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("unable to parse ics file at path .*/deep.ics: ") + reason));
        QString why;
        QVERIFY(!CalendarStore::eventDigestsInFile(deep, &why));
        QVERIFY2(why.startsWith(reason), qPrintable(why));
        QCOMPARE(startsOf(occurrences(utc(3, 1), utc(4, 1))), QStringList{QStringLiteral("2024-03-12T09:00:00Z Good")});
        QCOMPARE(CalendarStore::eventUIDs(CalendarStore::calendars()), QSet<QString>{QStringLiteral("good")});
        QCOMPARE(refused.count(), 1);
    }

    // An event that repeats every second stops at the limit of one window, in order and each
    // occurrence once: doubles are found by sorting, not by comparing every pair.
    void aRuleOfEverySecondStopsAtTheLimit()
    {
        QVERIFY(write(m_root + QStringLiteral("/rules/secondly.ics"),
            calendar(vevent("secondly", "Tick", "DTSTART:20100101T000000Z\r\nDURATION:PT1S\r\nRRULE:FREQ=SECONDLY\r\nRDATE:20240312T000005Z\r\n"))));
        const QList<sources::CalendarEventOccurrence> found = occurrences(utc(3, 12), utc(3, 13));
        QCOMPARE(found.size(), sources::CalendarFile::maximumOccurrences);
        QCOMPARE(found.first().startDate, utc(3, 12));
        QCOMPARE(found.last().startDate, utc(3, 12).addSecs(sources::CalendarFile::maximumOccurrences - 1));
        for (qsizetype at = 1; at < found.size(); ++at)
            QCOMPARE(found.at(at).startDate, found.at(at - 1).startDate.addSecs(1));
        // The next day's window has its own.
        QCOMPARE(occurrences(utc(3, 13), utc(3, 14)).first().startDate, utc(3, 13));
    }

    // Left-out and extra dates of a long rule, many of each.
    void manyLeftOutAndExtraDates()
    {
        QByteArray more;
        // Every other day of the first 200 left out; extra dates on rule dates, and beyond it.
        for (int day = 0; day < 200; day += 2)
            more += "EXDATE:" + utc(1, 1, 9).addDays(day).toString(QStringLiteral("yyyyMMddTHHmmssZ")).toLatin1() + "\r\n";
        for (int day = 1; day < 200; day += 2)
            more += "RDATE:" + utc(1, 1, 9).addDays(day).toString(QStringLiteral("yyyyMMddTHHmmssZ")).toLatin1() + "\r\n";
        more += "RDATE:20250105T090000Z\r\n";
        QVERIFY(write(m_root + QStringLiteral("/rules/daily.ics"),
            calendar(vevent("daily", "Daily", "DTSTART:20240101T090000Z\r\nDTEND:20240101T093000Z\r\nRRULE:FREQ=DAILY;UNTIL=20241231T235959Z\r\n" + more))));
        const QList<sources::CalendarEventOccurrence> found = occurrences(utc(1, 1), QDateTime(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC));
        QCOMPARE(found.size(), 366 - 100 + 1);
        QCOMPARE(found.at(0).startDate, utc(1, 2, 9));
        QCOMPARE(found.at(1).startDate, utc(1, 4, 9));
        QCOMPARE(found.last().startDate, QDateTime(QDate(2025, 1, 5), QTime(9, 0), Qt::UTC));
    }

    // Rules whose every step the library may search for minutes leave the event at its start,
    // at once.
    void rulesTheLibraryCannotFollowQuicklyKeepTheStart_data()
    {
        QTest::addColumn<QByteArray>("rule");
        QTest::newRow("every second of leap days") << QByteArray("FREQ=SECONDLY;BYMONTH=2;BYMONTHDAY=29");
        QTest::newRow("every second of one weekday") << QByteArray("FREQ=SECONDLY;BYDAY=MO");
        QTest::newRow("the last minute of leap days") << QByteArray("FREQ=MINUTELY;BYSETPOS=-1;BYMONTH=2;BYMONTHDAY=29");
        QTest::newRow("hours of a day that never comes") << QByteArray("FREQ=HOURLY;BYMONTH=2;BYMONTHDAY=30");
        QTest::newRow("days of a day that never comes") << QByteArray("FREQ=DAILY;BYMONTH=4;BYMONTHDAY=31");
    }
    void rulesTheLibraryCannotFollowQuicklyKeepTheStart()
    {
        QFETCH(QByteArray, rule);
        QVERIFY(write(m_root + QStringLiteral("/rules/slow.ics"),
            calendar(vevent("slow", "Slow", "DTSTART:20240312T090000Z\r\nDTEND:20240312T100000Z\r\nRRULE:" + rule + "\r\n"))));
        QCOMPARE(startsOf(occurrences(utc(3, 1), utc(6, 1))), QStringList{QStringLiteral("2024-03-12T09:00:00Z Slow")});
    }

    void durations_data()
    {
        QTest::addColumn<QByteArray>("times");
        QTest::addColumn<QDateTime>("end");
        const QDateTime start(QDate(2010, 3, 12), QTime(9, 0), Qt::UTC);
        // Beyond what the library's own sum of seconds holds.
        QTest::newRow("a hundred million weeks") << QByteArray("DTSTART:20100312T090000Z\r\nDURATION:P99999999W\r\n") << start.addDays(qint64(99999999) * 7);
        QTest::newRow("whole days for a hundred million weeks")
            << QByteArray("DTSTART;VALUE=DATE:20100312\r\nDURATION:P99999999W\r\n") << QDateTime(QDate(2010, 3, 12).addDays(qint64(99999999) * 7), QTime(0, 0), Qt::UTC);
        QTest::newRow("negative") << QByteArray("DTSTART:20240312T090000Z\r\nDURATION:-P99999999W\r\n") << QDateTime();
        QTest::newRow("negative hours") << QByteArray("DTSTART:20240312T090000Z\r\nDURATION:-PT1H\r\n") << QDateTime();
        QTest::newRow("negative whole days") << QByteArray("DTSTART;VALUE=DATE:20240312\r\nDURATION:-P2D\r\n") << QDateTime();
    }
    void durations()
    {
        QFETCH(QByteArray, times);
        QFETCH(QDateTime, end);
        QVERIFY(write(m_root + QStringLiteral("/durations/e.ics"), calendar(vevent("long", "Long", times))));
        const QList<sources::CalendarEventOccurrence> found = occurrences(utc(3, 1), utc(4, 1));
        if (!end.isValid()) {
            QVERIFY(found.isEmpty());
            return;
        }
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.first().endDate, end);
    }

    // Events that leave the calendars are told; those of a folder that is away for a while are
    // not.
    void deletedEventsAreTold()
    {
        QVERIFY(write(m_root + QStringLiteral("/personal/a.ics"), calendar(allDay("a", "Holiday", "20240312", "20240315"))));
        QVERIFY(write(m_root + QStringLiteral("/personal/b.ics"), calendar(allDay("b", "Party", "20240316", "20240317"))));
        sources::CalendarChangeWatch watch;
        watch.setLatency(50ms);
        QSignalSpy deleted(&watch, &sources::CalendarChangeWatch::eventsChangedExternally);
        watch.start();
        QVERIFY(QFile::remove(m_root + QStringLiteral("/personal/a.ics")));
        QTRY_COMPARE(deleted.size(), 1);
        QCOMPARE(deleted.first().first().toStringList(), QStringList{QStringLiteral("a")});

        const QString away = m_folder.filePath(QStringLiteral("away"));
        QVERIFY(QDir().rename(m_root, away));
        watch.rescan();
        QVERIFY(QDir().rename(away, m_root));
        watch.rescan();
        QCOMPARE(deleted.size(), 1);
        watch.stop();
    }
};

LORVENDALE_TEST_MAIN(CalendarStoreTest)
#include "tst_calendarstore.moc"
