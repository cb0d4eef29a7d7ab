#pragma once

#include "CalendarItem.h"

#include "platform/sources/CalendarStore.h"

#include <QDateTime>
#include <QList>
#include <QString>

class LoggingAdditions;

// What the calendars hold of one reported event: the stored events it makes, one per day it
// touches, cut to the day's part of it and to the window it was read in, in the order of days.
struct CalendarEventRead {
    struct Piece {
        QDateTime from;
        QDateTime to;
        // The piece's day, at 00:00.
        QDateTime day;
        QString title;
        QString calendar;
        QDateTime changeDate;
    };

    // An event leaves at most this many stored events per read: an event that repeats often
    // and lasts long would otherwise fill the diary's days many times over.
    static constexpr int maximumPieces = 20000;

    CalendarItem item;
    QList<Piece> pieces;

    // The window of an event read again: from the occurrence's day on, or the whole event from
    // the diary's first collected year, up to tomorrow 00:00 (diary dates).
    static QDateTime windowStart(const CalendarItem& item);

    // Reads the event from the calendars, on any thread.
    static CalendarEventRead read(const CalendarItem& item, const QDateTime& tomorrow, const QList<sources::Calendar>& calendars,
                                  const LoggingAdditions& logger);
    // The stored events of the event's occurrences (real moments, as the calendars give them).
    static QList<Piece> piecesOf(const QList<sources::CalendarEventOccurrence>& occurrences, const CalendarItem& item, const QDateTime& tomorrow,
                                 const LoggingAdditions& logger);
};
