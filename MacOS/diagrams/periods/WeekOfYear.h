#pragma once

#include <QDate>
#include <QLocale>

// Weeks of the year as a locale counts them: each week begins on the locale's first day of the
// week, and week 1 is the first that holds at least the locale's least number of days of the
// new year (four where weeks follow ISO 8601, one elsewhere). Days before week 1 belong to
// the last week of the year before; days of a week that the next year counts as its week 1
// belong to that.
namespace WeekOfYear {

int minimalDaysInFirstWeek(const QLocale& locale);
int weekNumber(const QDate& date, Qt::DayOfWeek firstDayOfWeek, int minimalDaysInFirstWeek);
int weekNumber(const QDate& date, const QLocale& locale);

} // namespace WeekOfYear
