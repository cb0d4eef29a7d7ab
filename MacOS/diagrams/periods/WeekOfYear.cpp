#include "WeekOfYear.h"

#include <algorithm>
#include <array>

namespace WeekOfYear {

namespace {

// The territories whose weeks follow ISO 8601 (week 1 holds at least four days of the year).
constexpr std::array isoWeekTerritories{
    QLocale::Andorra,     QLocale::Austria,    QLocale::AlandIslands, QLocale::Belgium,    QLocale::Bulgaria,   QLocale::Switzerland,
    QLocale::Czechia,     QLocale::Germany,    QLocale::Denmark,      QLocale::Estonia,    QLocale::Spain,      QLocale::Finland,
    QLocale::Fiji,        QLocale::FaroeIslands, QLocale::France,     QLocale::UnitedKingdom, QLocale::FrenchGuiana, QLocale::Guernsey,
    QLocale::Gibraltar,   QLocale::Guadeloupe, QLocale::Greece,       QLocale::Hungary,    QLocale::Ireland,    QLocale::IsleOfMan,
    QLocale::Iceland,     QLocale::Italy,      QLocale::Jersey,       QLocale::Liechtenstein, QLocale::Lithuania, QLocale::Luxembourg,
    QLocale::Monaco,      QLocale::Martinique, QLocale::Netherlands,  QLocale::Norway,     QLocale::Poland,     QLocale::Portugal,
    QLocale::Reunion,     QLocale::Russia,     QLocale::Sweden,       QLocale::SvalbardAndJanMayen, QLocale::Slovakia, QLocale::SanMarino,
    QLocale::VaticanCity,
};

// The first day of week 1 of the year.
QDate firstDayOfWeekOne(int year, Qt::DayOfWeek firstDayOfWeek, int minimalDays)
{
    const QDate january1(year, 1, 1);
    const int daysBefore = (january1.dayOfWeek() - int(firstDayOfWeek) + 7) % 7;
    const QDate weekStart = january1.addDays(-daysBefore);
    // The week that holds 1 January has 7 - daysBefore days of the year.
    return 7 - daysBefore >= minimalDays ? weekStart : weekStart.addDays(7);
}

} // namespace

int minimalDaysInFirstWeek(const QLocale& locale)
{
    const QLocale::Territory territory = locale.territory();
    return std::find(isoWeekTerritories.begin(), isoWeekTerritories.end(), territory) != isoWeekTerritories.end() ? 4 : 1;
}

int weekNumber(const QDate& date, Qt::DayOfWeek firstDayOfWeek, int minimalDaysInFirstWeek)
{
    if (!date.isValid())
        return 0;
    const int minimalDays = std::clamp(minimalDaysInFirstWeek, 1, 7);
    const QDate nextYearsWeekOne = firstDayOfWeekOne(date.year() + 1, firstDayOfWeek, minimalDays);
    if (date >= nextYearsWeekOne)
        return 1;
    QDate weekOne = firstDayOfWeekOne(date.year(), firstDayOfWeek, minimalDays);
    if (date < weekOne)
        weekOne = firstDayOfWeekOne(date.year() - 1, firstDayOfWeek, minimalDays);
    return int(weekOne.daysTo(date) / 7) + 1;
}

int weekNumber(const QDate& date, const QLocale& locale)
{
    return weekNumber(date, locale.firstDayOfWeek(), minimalDaysInFirstWeek(locale));
}

} // namespace WeekOfYear
