#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

// The times of day that items show, and how long things lasted.
namespace ItemTimes {

// The time of day of a diary date in the locale's short form; empty for no date.
QString shortTime(const QDateTime& diaryDate);
QString shortTime(const QTime& time, const QLocale& locale = QLocale());
// The locale's short form of a time of day: hours and minutes, never seconds (Qt's own C
// locale writes them).
QString shortTimeFormat(const QLocale& locale = QLocale());

// A span split into hours, minutes and seconds (each truncated towards zero).
struct Span {
    qint64 hours = 0;
    qint64 minutes = 0;
    qint64 seconds = 0;
};
Span spanBetween(const QDateTime& from, const QDateTime& to);

} // namespace ItemTimes
