#include "support/TestEnvironment.h"

#include "Core/dates/DateAdditions.h"
#include "Core/dates/DateSplitting.h"

#include <QCoreApplication>
#include <QSemaphore>
#include <QThread>
#include <QtTest>

#include <ctime>

using DateSplitting::DayRange;

Q_DECLARE_METATYPE(DayRange)

namespace DateSplitting {
char* toString(const DayRange& range)
{
    return qstrdup(qPrintable(QStringLiteral("{%1, %2, %3}").arg(range.from.toString(Qt::ISODate), range.to.toString(Qt::ISODate)).arg(range.duration)));
}
} // namespace DateSplitting

namespace {

QDateTime utc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), Qt::UTC);
}

// Points the process at another system time zone and lets this thread read it again.
void useSystemTimeZone(const QByteArray& zone)
{
    qputenv("TZ", zone);
    tzset();
    DateAdditions::updateSystemTimeZone();
}

} // namespace

class DateAdditionsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        useSystemTimeZone("Europe/Berlin");
        QCOMPARE(DateAdditions::systemTimeZone().id(), QByteArray("Europe/Berlin"));
    }

    void cleanup()
    {
        useSystemTimeZone("Europe/Berlin");
    }

    void diaryDateShiftsByTheZonesOffset_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDateTime>("moment");
        QTest::addColumn<QDateTime>("expected");
        QTest::newRow("two hours east") << QByteArray("Etc/GMT-2") << utc(2009, 5, 3, 12) << utc(2009, 5, 3, 14);
        QTest::newRow("east, past midnight") << QByteArray("Asia/Kolkata") << utc(2009, 5, 3, 20) << utc(2009, 5, 4, 1, 30);
        QTest::newRow("west, back over new year") << QByteArray("Etc/GMT+10") << utc(2010, 1, 1, 5) << utc(2009, 12, 31, 19);
        QTest::newRow("far east, a whole day on") << QByteArray("Pacific/Kiritimati") << utc(2009, 5, 3, 10) << utc(2009, 5, 4, 0);
        QTest::newRow("GMT") << QByteArray("UTC") << utc(2009, 5, 3, 23, 59, 59) << utc(2009, 5, 3, 23, 59, 59);
    }

    void diaryDateShiftsByTheZonesOffset()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QDateTime, moment);
        QFETCH(QDateTime, expected);
        useSystemTimeZone(zone);
        const QDateTime diary = DateAdditions::diaryDate(moment);
        QCOMPARE(diary, expected);
        QCOMPARE(diary.timeSpec(), Qt::UTC);
        QCOMPARE(DateAdditions::systemDate(diary), moment);
    }

    // Each moment keeps the offset in force at that moment, whatever the season is today: both
    // changes of a year in two zones, the seconds around each change, and near midnight.
    void daylightSavingMomentsKeepTheirOwnOffset_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDateTime>("moment");
        QTest::addColumn<QDateTime>("expected");
        // The moment that the diary date gives back: a wall time shown twice is its first moment.
        QTest::addColumn<QDateTime>("back");
        QTest::newRow("Berlin, winter") << QByteArray("Europe/Berlin") << utc(2026, 1, 15, 12) << utc(2026, 1, 15, 13) << utc(2026, 1, 15, 12);
        QTest::newRow("Berlin, summer: 12:00 +0200") << QByteArray("Europe/Berlin") << utc(2026, 7, 14, 10) << utc(2026, 7, 14, 12) << utc(2026, 7, 14, 10);
        QTest::newRow("Berlin, summer, past midnight") << QByteArray("Europe/Berlin") << utc(2026, 7, 14, 22, 30) << utc(2026, 7, 15, 0, 30) << utc(2026, 7, 14, 22, 30);
        QTest::newRow("Berlin, winter, before midnight") << QByteArray("Europe/Berlin") << utc(2026, 12, 14, 22, 30) << utc(2026, 12, 14, 23, 30) << utc(2026, 12, 14, 22, 30);
        QTest::newRow("Berlin, last second before spring") << QByteArray("Europe/Berlin") << utc(2026, 3, 29, 0, 59, 59) << utc(2026, 3, 29, 1, 59, 59) << utc(2026, 3, 29, 0, 59, 59);
        QTest::newRow("Berlin, first second of spring") << QByteArray("Europe/Berlin") << utc(2026, 3, 29, 1) << utc(2026, 3, 29, 3) << utc(2026, 3, 29, 1);
        QTest::newRow("Berlin, day of spring, evening") << QByteArray("Europe/Berlin") << utc(2026, 3, 29, 21, 59) << utc(2026, 3, 29, 23, 59) << utc(2026, 3, 29, 21, 59);
        QTest::newRow("Berlin, autumn, first 02:30") << QByteArray("Europe/Berlin") << utc(2026, 10, 25, 0, 30) << utc(2026, 10, 25, 2, 30) << utc(2026, 10, 25, 0, 30);
        QTest::newRow("Berlin, autumn, second 02:30") << QByteArray("Europe/Berlin") << utc(2026, 10, 25, 1, 30) << utc(2026, 10, 25, 2, 30) << utc(2026, 10, 25, 0, 30);
        QTest::newRow("Berlin, day of autumn, evening") << QByteArray("Europe/Berlin") << utc(2026, 10, 25, 22, 59) << utc(2026, 10, 25, 23, 59) << utc(2026, 10, 25, 22, 59);
        QTest::newRow("New York, winter") << QByteArray("America/New_York") << utc(2026, 1, 15, 17) << utc(2026, 1, 15, 12) << utc(2026, 1, 15, 17);
        QTest::newRow("New York, summer") << QByteArray("America/New_York") << utc(2026, 7, 14, 16) << utc(2026, 7, 14, 12) << utc(2026, 7, 14, 16);
        QTest::newRow("New York, summer, before midnight") << QByteArray("America/New_York") << utc(2026, 7, 15, 3, 30) << utc(2026, 7, 14, 23, 30) << utc(2026, 7, 15, 3, 30);
        QTest::newRow("New York, last second before spring") << QByteArray("America/New_York") << utc(2026, 3, 8, 6, 59, 59) << utc(2026, 3, 8, 1, 59, 59) << utc(2026, 3, 8, 6, 59, 59);
        QTest::newRow("New York, first second of spring") << QByteArray("America/New_York") << utc(2026, 3, 8, 7) << utc(2026, 3, 8, 3) << utc(2026, 3, 8, 7);
        QTest::newRow("New York, autumn, first 01:30") << QByteArray("America/New_York") << utc(2026, 11, 1, 5, 30) << utc(2026, 11, 1, 1, 30) << utc(2026, 11, 1, 5, 30);
        QTest::newRow("New York, autumn, second 01:30") << QByteArray("America/New_York") << utc(2026, 11, 1, 6, 30) << utc(2026, 11, 1, 1, 30) << utc(2026, 11, 1, 5, 30);
        QTest::newRow("New York, day of autumn, evening") << QByteArray("America/New_York") << utc(2026, 11, 2, 4, 59) << utc(2026, 11, 1, 23, 59) << utc(2026, 11, 2, 4, 59);
    }

    void daylightSavingMomentsKeepTheirOwnOffset()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QDateTime, moment);
        QFETCH(QDateTime, expected);
        QFETCH(QDateTime, back);
        useSystemTimeZone(zone);
        QCOMPARE(DateAdditions::diaryDate(moment), expected);
        QCOMPARE(DateAdditions::systemDate(expected), back);
    }

    // A wall time that the clocks skipped is read with the offset in force before the change.
    void skippedWallTimesLieAfterTheChange_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDateTime>("diary");
        QTest::addColumn<QDateTime>("expected");
        QTest::newRow("Berlin 02:30") << QByteArray("Europe/Berlin") << utc(2026, 3, 29, 2, 30) << utc(2026, 3, 29, 1, 30);
        QTest::newRow("New York 02:30") << QByteArray("America/New_York") << utc(2026, 3, 8, 2, 30) << utc(2026, 3, 8, 7, 30);
    }

    void skippedWallTimesLieAfterTheChange()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QDateTime, diary);
        QFETCH(QDateTime, expected);
        useSystemTimeZone(zone);
        QCOMPARE(DateAdditions::systemDate(diary), expected);
        QCOMPARE(DateAdditions::diaryDate(expected), diary.addSecs(3600));
    }

    void currentDiaryDateIsTheWallClock()
    {
        useSystemTimeZone("Asia/Kolkata");
        const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(5 * 3600 + 1800);
        const QDateTime now = DateAdditions::currentDiaryDate();
        const QDateTime after = QDateTime::currentDateTimeUtc().addSecs(5 * 3600 + 1800);
        QVERIFY(before <= now && now <= after);
        QCOMPARE(now.timeSpec(), Qt::UTC);

        const QDateTime today = DateAdditions::currentDiaryDateWithZeroTime();
        QCOMPARE(today.time(), QTime(0, 0));
        QVERIFY(today.date() == before.date() || today.date() == after.date());

        const QDateTime atTen = DateAdditions::currentDiaryDateWithHour(10, 15, 30);
        QCOMPARE(atTen.time(), QTime(10, 15, 30));
        QVERIFY(atTen.date() == before.date() || atTen.date() == after.date());
    }

    void dateWithZeroTime_data()
    {
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<QDateTime>("expected");
        QTest::newRow("last second of the day") << utc(2009, 5, 3, 23, 59, 59) << utc(2009, 5, 3);
        QTest::newRow("last millisecond") << utc(2009, 5, 3).addMSecs(86'399'999) << utc(2009, 5, 3);
        QTest::newRow("midnight itself") << utc(2009, 5, 3) << utc(2009, 5, 3);
        QTest::newRow("night of the spring change") << utc(2022, 3, 27, 2, 30) << utc(2022, 3, 27);
        QTest::newRow("night of the autumn change") << utc(2022, 10, 30, 2, 30) << utc(2022, 10, 30);
        QTest::newRow("missing date") << QDateTime() << QDateTime();
    }

    void dateWithZeroTime()
    {
        QFETCH(QDateTime, date);
        QFETCH(QDateTime, expected);
        QCOMPARE(DateAdditions::dateWithZeroTime(date), expected);
    }

    void calendarFields_data()
    {
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<int>("day");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("weekday");
        QTest::addColumn<int>("dayOfYear");
        QTest::newRow("a Sunday, 1 January") << utc(2012, 1, 1, 10) << 1 << 1 << 2012 << 1 << 0;
        QTest::newRow("a Monday") << utc(2009, 5, 4) << 4 << 5 << 2009 << 2 << 123;
        QTest::newRow("a Saturday, 31 December of a leap year") << utc(2016, 12, 31, 23, 59, 59) << 31 << 12 << 2016 << 7 << 365;
        QTest::newRow("31 December of a common year") << utc(2015, 12, 31) << 31 << 12 << 2015 << 5 << 364;
        QTest::newRow("29 February") << utc(2024, 2, 29, 12) << 29 << 2 << 2024 << 5 << 59;
    }

    void calendarFields()
    {
        QFETCH(QDateTime, date);
        QFETCH(int, day);
        QFETCH(int, month);
        QFETCH(int, year);
        QFETCH(int, weekday);
        QFETCH(int, dayOfYear);
        QCOMPARE(DateAdditions::dayOfMonth(date), day);
        QCOMPARE(DateAdditions::monthOfYear(date), month);
        QCOMPARE(DateAdditions::yearOfCommonEra(date), year);
        QCOMPARE(DateAdditions::dayOfWeek(date), weekday);
        QCOMPARE(DateAdditions::dayOfYear(date), dayOfYear);
    }

    void dateWithYearBuildsTheDay()
    {
        QCOMPARE(DateAdditions::dateWithYear(2009, 5, 3), utc(2009, 5, 3));
        QVERIFY(!DateAdditions::dateWithYear(2009, 2, 30).isValid());
    }

    void dateArithmetic_data()
    {
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<int>("years");
        QTest::addColumn<int>("months");
        QTest::addColumn<int>("days");
        QTest::addColumn<QDateTime>("expected");
        QTest::newRow("next day") << utc(2009, 5, 3, 14, 30) << 0 << 0 << 1 << utc(2009, 5, 4, 14, 30);
        QTest::newRow("previous day over new year") << utc(2010, 1, 1) << 0 << 0 << -1 << utc(2009, 12, 31);
        QTest::newRow("31 January plus a month") << utc(2021, 1, 31) << 0 << 1 << 0 << utc(2021, 2, 28);
        QTest::newRow("31 January plus a month, leap year") << utc(2024, 1, 31) << 0 << 1 << 0 << utc(2024, 2, 29);
        QTest::newRow("29 February plus a year") << utc(2024, 2, 29) << 1 << 0 << 0 << utc(2025, 2, 28);
        QTest::newRow("years and months at once") << utc(2024, 2, 29) << 1 << 1 << 0 << utc(2025, 3, 29);
        QTest::newRow("a month back from 31 March") << utc(2021, 3, 31) << 0 << -1 << 0 << utc(2021, 2, 28);
        QTest::newRow("over the spring change") << utc(2022, 3, 26) << 0 << 0 << 1 << utc(2022, 3, 27);
        QTest::newRow("the day of the spring change") << utc(2022, 3, 27) << 0 << 0 << 1 << utc(2022, 3, 28);
        QTest::newRow("the day of the autumn change") << utc(2022, 11, 6) << 0 << 0 << 1 << utc(2022, 11, 7);
    }

    void dateArithmetic()
    {
        QFETCH(QDateTime, date);
        QFETCH(int, years);
        QFETCH(int, months);
        QFETCH(int, days);
        QFETCH(QDateTime, expected);
        for (const QByteArray zone : {"Europe/Berlin", "America/New_York"}) {
            useSystemTimeZone(zone);
            QCOMPARE(DateAdditions::dateByAddingYears(date, years, months, days), expected);
        }
    }

    void hoursAndIntervals()
    {
        QCOMPARE(DateAdditions::dateByAddingHours(utc(2022, 3, 27), 24), utc(2022, 3, 28));
        QCOMPARE(DateAdditions::dateByAddingHours(utc(2022, 3, 27, 1), 2), utc(2022, 3, 27, 3));
        QCOMPARE(DateAdditions::dateByAddingHours(utc(2009, 5, 3, 1), -2), utc(2009, 5, 2, 23));
        QCOMPARE(DateAdditions::dateByAddingTimeInterval(utc(2009, 5, 3, 23, 59, 59), 1.5), utc(2009, 5, 4).addMSecs(500));
        QVERIFY(!DateAdditions::dateByAddingTimeInterval(QDateTime(), 1).isValid());
        QVERIFY(!DateAdditions::dateByAddingTimeInterval(utc(2009, 5, 3), qQNaN()).isValid());
    }

    void datesWithoutTimeInRange_data()
    {
        QTest::addColumn<QDateTime>("from");
        QTest::addColumn<QDateTime>("to");
        QTest::addColumn<QList<QDateTime>>("expected");
        QTest::newRow("up to a midnight") << utc(2009, 1, 1, 10) << utc(2009, 1, 3) << QList<QDateTime>{utc(2009, 1, 1), utc(2009, 1, 2)};
        QTest::newRow("one past a midnight") << utc(2009, 1, 1, 10) << utc(2009, 1, 3).addMSecs(1)
                                             << QList<QDateTime>{utc(2009, 1, 1), utc(2009, 1, 2), utc(2009, 1, 3)};
        QTest::newRow("inside one day") << utc(2009, 1, 1, 10) << utc(2009, 1, 1, 12) << QList<QDateTime>{utc(2009, 1, 1)};
        QTest::newRow("no time at all") << utc(2009, 1, 1, 10) << utc(2009, 1, 1, 10) << QList<QDateTime>{utc(2009, 1, 1)};
        QTest::newRow("clock set back") << utc(2009, 1, 3) << utc(2009, 1, 1) << QList<QDateTime>{};
        QTest::newRow("midnight to the same midnight") << utc(2009, 1, 3) << utc(2009, 1, 3) << QList<QDateTime>{};
        QTest::newRow("over the spring change") << utc(2022, 3, 26, 12) << utc(2022, 3, 28, 12)
                                                << QList<QDateTime>{utc(2022, 3, 26), utc(2022, 3, 27), utc(2022, 3, 28)};
        QTest::newRow("over the autumn change") << utc(2022, 10, 29, 12) << utc(2022, 10, 31)
                                                << QList<QDateTime>{utc(2022, 10, 29), utc(2022, 10, 30)};
        QTest::newRow("over a leap day") << utc(2024, 2, 28, 23) << utc(2024, 3, 1, 1)
                                         << QList<QDateTime>{utc(2024, 2, 28), utc(2024, 2, 29), utc(2024, 3, 1)};
        QTest::newRow("missing end") << utc(2009, 1, 1) << QDateTime() << QList<QDateTime>{};
    }

    void datesWithoutTimeInRange()
    {
        QFETCH(QDateTime, from);
        QFETCH(QDateTime, to);
        QFETCH(QList<QDateTime>, expected);
        for (const QByteArray zone : {"Europe/Berlin", "America/New_York"}) {
            useSystemTimeZone(zone);
            QCOMPARE(DateSplitting::datesWithoutTimeInRange(from, to), expected);
        }
    }

    void intersectRange_data()
    {
        QTest::addColumn<QDateTime>("from");
        QTest::addColumn<QDateTime>("to");
        QTest::addColumn<QDateTime>("otherFrom");
        QTest::addColumn<QDateTime>("otherTo");
        QTest::addColumn<bool>("meets");
        QTest::addColumn<QDateTime>("clippedFrom");
        QTest::addColumn<QDateTime>("clippedTo");
        const QDateTime t1 = utc(2009, 1, 1, 10), t2 = utc(2009, 1, 1, 12), t3 = utc(2009, 1, 1, 14), t4 = utc(2009, 1, 1, 16);
        QTest::newRow("overlapping at the end") << t1 << t3 << t2 << t4 << true << t2 << t3;
        QTest::newRow("overlapping at the start") << t2 << t4 << t1 << t3 << true << t2 << t3;
        QTest::newRow("inside") << t2 << t3 << t1 << t4 << true << t2 << t3;
        QTest::newRow("around") << t1 << t4 << t2 << t3 << true << t2 << t3;
        QTest::newRow("touching") << t1 << t2 << t2 << t3 << true << t2 << t2;
        QTest::newRow("before") << t1 << t2 << t3 << t4 << false << t1 << t2;
        QTest::newRow("after") << t3 << t4 << t1 << t2 << false << t3 << t4;
    }

    void intersectRange()
    {
        QFETCH(QDateTime, from);
        QFETCH(QDateTime, to);
        QFETCH(QDateTime, otherFrom);
        QFETCH(QDateTime, otherTo);
        QFETCH(bool, meets);
        QFETCH(QDateTime, clippedFrom);
        QFETCH(QDateTime, clippedTo);
        QCOMPARE(DateSplitting::intersectRange(&from, &to, otherFrom, otherTo), meets);
        QCOMPARE(from, clippedFrom);
        QCOMPARE(to, clippedTo);
    }

    void intersectRangeWithoutDates()
    {
        QDateTime from = utc(2009, 1, 1);
        QDateTime missing;
        QTest::ignoreMessage(QtWarningMsg, "DateSplitting: from is nil");
        QVERIFY(!DateSplitting::intersectRange(nullptr, &from, from, from));
        QTest::ignoreMessage(QtWarningMsg, "DateSplitting: from is nil");
        QVERIFY(!DateSplitting::intersectRange(&missing, &from, from, from));
        QVERIFY(!missing.isValid());
    }

    void rangesForDaysInRange_data()
    {
        QTest::addColumn<QDateTime>("from");
        QTest::addColumn<QDateTime>("to");
        QTest::addColumn<QList<DayRange>>("expected");
        QTest::newRow("over midnight") << utc(2009, 1, 1, 22) << utc(2009, 1, 2, 2)
                                       << QList<DayRange>{{utc(2009, 1, 1, 22), utc(2009, 1, 2), 7200}, {utc(2009, 1, 2), utc(2009, 1, 2, 2), 7200}};
        QTest::newRow("ending at midnight") << utc(2009, 1, 1, 22) << utc(2009, 1, 2) << QList<DayRange>{{utc(2009, 1, 1, 22), utc(2009, 1, 2), 7200}};
        QTest::newRow("a whole day") << utc(2009, 1, 1) << utc(2009, 1, 2) << QList<DayRange>{{utc(2009, 1, 1), utc(2009, 1, 2), 86400}};
        QTest::newRow("three days") << utc(2009, 1, 1, 12) << utc(2009, 1, 3, 6)
                                    << QList<DayRange>{{utc(2009, 1, 1, 12), utc(2009, 1, 2), 43200},
                                           {utc(2009, 1, 2), utc(2009, 1, 3), 86400},
                                           {utc(2009, 1, 3), utc(2009, 1, 3, 6), 21600}};
        // Diary dates are wall-clock times: the night the clocks go forward still has 24 hours.
        QTest::newRow("the night of the spring change") << utc(2022, 3, 26, 23) << utc(2022, 3, 27, 4)
                                                        << QList<DayRange>{{utc(2022, 3, 26, 23), utc(2022, 3, 27), 3600},
                                                               {utc(2022, 3, 27), utc(2022, 3, 27, 4), 14400}};
        QTest::newRow("within one day") << utc(2009, 1, 1, 10) << utc(2009, 1, 1, 10, 0, 1) << QList<DayRange>{{utc(2009, 1, 1, 10), utc(2009, 1, 1, 10, 0, 1), 1}};
        QTest::newRow("clock set back") << utc(2009, 1, 2, 2) << utc(2009, 1, 1, 22) << QList<DayRange>{};
    }

    void rangesForDaysInRange()
    {
        QFETCH(QDateTime, from);
        QFETCH(QDateTime, to);
        QFETCH(QList<DayRange>, expected);
        QCOMPARE(DateSplitting::rangesForDaysInRange(from, to), expected);
    }

    // A thread keeps the zone it saw first; a change refreshes only the thread that handles it.
    void eachThreadKeepsItsOwnZone()
    {
        useSystemTimeZone("Europe/Berlin");
        QSemaphore cached;
        QSemaphore changed;
        QByteArray zoneAfterChange;
        std::unique_ptr<QThread> worker(QThread::create([&] {
            DateAdditions::systemTimeZone();
            cached.release();
            changed.acquire();
            zoneAfterChange = DateAdditions::systemTimeZone().id();
        }));
        worker->start();
        cached.acquire();
        useSystemTimeZone("America/New_York");
        changed.release();
        QVERIFY(worker->wait(10000));
        QCOMPARE(zoneAfterChange, QByteArray("Europe/Berlin"));
        QCOMPARE(DateAdditions::systemTimeZone().id(), QByteArray("America/New_York"));
    }
};

LORVENDALE_TEST_CORE_MAIN(DateAdditionsTest)
#include "tst_dateadditions.moc"
