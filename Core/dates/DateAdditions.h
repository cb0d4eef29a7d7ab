#pragma once

#include <QDateTime>
#include <QTimeZone>

// Diary dates: the wall-clock time at which something happened on this machine, kept as if it
// were that time in UTC (14:30 local time is stored as 14:30 UTC), so that every calendar
// computation works on them directly and a day is its diary date at 00:00. All computations
// here are in UTC with the Gregorian calendar; the process's own zone is never changed.
// Operations on an invalid date give an invalid date, or 0 for fields.
namespace DateAdditions {

// The system time zone as this thread first saw it (each thread keeps its own).
QTimeZone systemTimeZone();
// Reads the system time zone again and keeps it for the calling thread only.
QTimeZone updateSystemTimeZone();

QDateTime currentDiaryDate();
// Today.
QDateTime currentDiaryDateWithZeroTime();
// Today at the given time of day.
QDateTime currentDiaryDateWithHour(int hour, int minute, int second);
// The day at 00:00; invalid for a date that does not exist.
QDateTime dateWithYear(int year, int month, int day);

// A real moment as a diary date: its wall-clock time in the system zone, with the offset in
// force at that moment (a July moment keeps its summer time in December). And back: the moment
// of a wall-clock time. The two are inverses, except that a wall time the clocks showed twice
// (the hour a change puts them back) is its first moment, and one they skipped (the hour a
// change puts them forward) is the moment that far past the change.
QDateTime diaryDate(const QDateTime& moment);
QDateTime systemDate(const QDateTime& diaryDate);

int dayOfMonth(const QDateTime& date);
int monthOfYear(const QDateTime& date);
int yearOfCommonEra(const QDateTime& date);
// 1 for Sunday to 7 for Saturday.
int dayOfWeek(const QDateTime& date);
// Whole days since 1 January of the date's year: 0 for 1 January.
int dayOfYear(const QDateTime& date);

// The date's day, at 00:00.
QDateTime dateWithZeroTime(const QDateTime& date);
QDateTime dateByAddingTimeInterval(const QDateTime& date, double seconds);
QDateTime dateByAddingHours(const QDateTime& date, qint64 hours);
// Adds the three amounts at once; a day that the month lacks becomes its last day
// (31 January plus one month is the last day of February).
QDateTime dateByAddingYears(const QDateTime& date, int years, int months, int days);

} // namespace DateAdditions
