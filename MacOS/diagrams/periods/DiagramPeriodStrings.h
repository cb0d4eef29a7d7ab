#pragma once

#include <QDateTime>
#include <QString>

class Diagram;

// The texts that name a diagram's period and its sub-periods, in the user's locale.
class DiagramPeriodStrings {
public:
    // The caption of the period from one day to another: both dates, the year, the month or
    // the day, by the diagram's period type. Raises for missing arguments and for a period
    // type that has no caption.
    static QString titlePeroidFromDate(const QDateTime& from, const QDateTime& to, Diagram* diagram);
    // The label of the sub-period that starts on the date, by the diagram's split unit and
    // period type. Raises without a diagram, a period type or a split unit.
    static QString labelForDate(const QDateTime& date, Diagram* diagram);

    // The date in the locale's long style, without the weekday.
    static QString longDate(const QDate& date);
    // The same with the month's short name ("Mar 4, 2011").
    static QString mediumDate(const QDate& date);
};
