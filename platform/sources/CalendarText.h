#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace sources {

// Where the parts of a calendar file lie in its text, found without the calendar library: each
// event and each zone definition is later handed to the library on its own, so that the library
// never holds a whole file and never sees nesting deeper than calendars have.
struct CalendarOutline {
    struct Span {
        qsizetype begin = 0;
        qsizetype length = 0;
    };
    struct Event {
        QString uid;
        Span span;
    };

    // Calendars nest three levels (calendar, event, alarm); the library walks nesting on its
    // stack, so far deeper nesting is refused before it gets there.
    static constexpr int maximumNesting = 10;
    // More events than a lifetime of calendars holds: a file of many tiny made-up ones would
    // otherwise cost many times its size to keep track of.
    static constexpr int maximumEvents = 250000;

    // The first calendar's own name (X-WR-CALNAME), when it gives one.
    QString calendarName;
    // In file order; an event without UID is left out. A UID may come more than once: an
    // occurrence moved or cancelled on its own is an event of the same UID.
    QList<Event> events;
    // The zone definitions by TZID, the first of each.
    QHash<QByteArray, Span> zones;

    // Nothing, with the reason, when the text holds no calendar component, when its components
    // nest deeper than maximumNesting, when it holds more than maximumEvents events, or when the
    // reading thread is asked to stop meanwhile.
    static std::optional<CalendarOutline> read(QByteArrayView text, QString* why);
};

} // namespace sources
