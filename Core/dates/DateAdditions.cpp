#include "DateAdditions.h"

#include <QtMath>

#include <optional>

namespace DateAdditions {
namespace {

std::optional<QTimeZone>& threadSystemTimeZone()
{
    thread_local std::optional<QTimeZone> zone;
    return zone;
}

QDateTime utc(QDate date, QTime time = QTime(0, 0))
{
    if (!date.isValid() || !time.isValid())
        return {};
    return QDateTime(date, time, Qt::UTC);
}

QDate dayOf(const QDateTime& date)
{
    return date.isValid() ? date.toUTC().date() : QDate();
}

int offsetAt(const QDateTime& moment)
{
    return systemTimeZone().offsetFromUtc(moment);
}

// The moment whose wall-clock time in the system zone is the given diary date. Around a change
// of the zone's offset the wall time is read with the offsets in force a day before and a day
// after; a candidate counts when its own offset is the one it was read with. A wall time that
// the clocks went through twice is its first moment; one that they skipped is read with the
// offset before the change (the moment as far after the change as the time is past it).
QDateTime momentOfWallTime(const QDateTime& wall)
{
    const int before = offsetAt(wall.addDays(-1));
    const int after = offsetAt(wall.addDays(1));
    std::optional<QDateTime> found;
    for (const int offset : {before, after}) {
        const QDateTime candidate = wall.addSecs(-offset);
        if (offsetAt(candidate) == offset && (!found || candidate < *found))
            found = candidate;
    }
    return found ? *found : wall.addSecs(-before);
}

} // namespace

QTimeZone systemTimeZone()
{
    std::optional<QTimeZone>& zone = threadSystemTimeZone();
    if (!zone)
        return updateSystemTimeZone();
    return *zone;
}

QTimeZone updateSystemTimeZone()
{
    QTimeZone zone = QTimeZone::systemTimeZone();
    if (!zone.isValid())
        zone = QTimeZone::utc();
    threadSystemTimeZone() = zone;
    return zone;
}

QDateTime currentDiaryDate()
{
    return diaryDate(QDateTime::currentDateTimeUtc());
}

QDateTime currentDiaryDateWithZeroTime()
{
    return dateWithZeroTime(currentDiaryDate());
}

QDateTime currentDiaryDateWithHour(int hour, int minute, int second)
{
    return utc(dayOf(currentDiaryDate()), QTime(hour, minute, second));
}

QDateTime dateWithYear(int year, int month, int day)
{
    return utc(QDate(year, month, day));
}

QDateTime diaryDate(const QDateTime& moment)
{
    if (!moment.isValid())
        return {};
    const QDateTime inUtc = moment.toUTC();
    return inUtc.addSecs(offsetAt(inUtc));
}

QDateTime systemDate(const QDateTime& diaryDate)
{
    if (!diaryDate.isValid())
        return {};
    return momentOfWallTime(diaryDate.toUTC());
}

int dayOfMonth(const QDateTime& date)
{
    return dayOf(date).day();
}

int monthOfYear(const QDateTime& date)
{
    return dayOf(date).month();
}

int yearOfCommonEra(const QDateTime& date)
{
    // Years before the common era count up from 1 as well (there is no year 0).
    return qAbs(dayOf(date).year());
}

int dayOfWeek(const QDateTime& date)
{
    const QDate day = dayOf(date);
    if (!day.isValid())
        return 0;
    return day.dayOfWeek() % 7 + 1;
}

int dayOfYear(const QDateTime& date)
{
    const QDate day = dayOf(date);
    return day.isValid() ? day.dayOfYear() - 1 : 0;
}

QDateTime dateWithZeroTime(const QDateTime& date)
{
    return utc(dayOf(date));
}

QDateTime dateByAddingTimeInterval(const QDateTime& date, double seconds)
{
    if (!date.isValid() || !qIsFinite(seconds))
        return {};
    return date.toUTC().addMSecs(qRound64(seconds * 1000.0));
}

QDateTime dateByAddingHours(const QDateTime& date, qint64 hours)
{
    if (!date.isValid())
        return {};
    return date.toUTC().addSecs(hours * 60 * 60);
}

QDateTime dateByAddingYears(const QDateTime& date, int years, int months, int days)
{
    if (!date.isValid())
        return {};
    const QDateTime inUtc = date.toUTC();
    // Years and months together, so that the day is clipped to the month only once.
    const QDate moved = inUtc.date().addMonths(years * 12 + months).addDays(days);
    return utc(moved, inUtc.time());
}

} // namespace DateAdditions
