#pragma once

#include <QString>
#include <QStringList>

class CalendarElementEvent;
class CalendarElement;
class Day;

// Brings the calendar program to the day of an event. The resource "OpenICal.applescript"
// holds the command, one argument a line, with "%@" where the day goes; it is started without
// a shell.
class ICalHelper {
public:
    static inline const QString scriptResource = QStringLiteral(":/scripts/OpenICal.applescript");

    static bool openiCalAndShowEvent(CalendarElementEvent* event);
    // The command of the template for the day; empty when the template names no program.
    static QStringList commandForDay(const QString& templateText, const QString& dayText);
};

// The calendar element of a day, made when the day has none.
class CalendarSelector {
public:
    static CalendarElement* elementInDay(Day* day);
};
