#pragma once

#include "platform/sources/CalendarStore.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QVariantList>

#include <optional>

class CalendarElement;
class CalendarElementEvent;
class Day;
class Diary;
class LoggingAdditions;

// One event to read again, and the occurrence from which on.
struct CalendarItem {
    QString uid;
    std::optional<QDateTime> occurrenceDate;

    // One item per UID of a batch: one without an occurrence (the whole event) wins, else the
    // earliest occurrence, the later item on equal dates.
    static QList<CalendarItem> reduced(const QVariantList& items);
};

// Writes events of the calendars into the days they touch, inside an open transaction of the
// diary's context: one stored event per event and day, cut to the day's part of it.
class CalendarEventWriter {
public:
    CalendarEventWriter(Diary& diary, const LoggingAdditions& logger, QDateTime tomorrow, QList<sources::Calendar> calendars);

    // Deletes what the diary holds of the event from the occurrence on (all of it without
    // one) and stores it again from there up to tomorrow. A stored event that the user had
    // deleted from a day stays deleted there.
    void readAgain(const CalendarItem& item);
    // Deletes what the diary holds of the event, on every day.
    void deleteEvent(const QString& uid);

private:
    // Raises when the store cannot answer.
    QList<CalendarElementEvent*> storedEvents(const QString& uid, const std::optional<QDateTime>& from);
    CalendarElement* elementOfDay(const QDateTime& day);
    void store(const sources::CalendarEventOccurrence& occurrence, const CalendarItem& item, const QSet<QDateTime>& deletedByUser);

    Diary& m_diary;
    const LoggingAdditions& m_logger;
    QDateTime m_tomorrow;
    QList<sources::Calendar> m_calendars;
    QHash<QDateTime, Day*> m_days;
    QHash<QDateTime, CalendarElement*> m_elements;
};
