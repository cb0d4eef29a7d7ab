#pragma once

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace sources {

// One calendar: a single ".ics" file, or a folder of them (one event per file, as vdir-style
// calendar programs keep them).
struct Calendar {
    QString title;
    QStringList files;

    bool operator==(const Calendar&) const = default;
};

// One occurrence of an event. Times of day are real moments; an all-day occurrence keeps its
// days as they stand, at 00:00 of a clock without zone.
struct CalendarEventOccurrence {
    QString uid;
    QString title;
    QDateTime dateStamp;
    QDateTime startDate;
    QDateTime endDate;
    bool isAllDay = false;
    QString calendarTitle;
};

// Which occurrences a fetch asks for: those that meet [startDate, endDate) (real moments), of
// the calendars, of one event only when a UID is given.
struct CalendarEventPredicate {
    QDateTime startDate;
    QDateTime endDate;
    std::optional<QString> uid;
    QList<Calendar> calendars;
};

// The user's calendars, read from the calendar files in the folders of the "CalendarFolders"
// setting. Repeating events are expanded (with their excluded dates, and moved or cancelled
// occurrences taken into account); times are read in their own time zones. Files are parsed
// once and again only when they change; a file that cannot be read (too large, not a calendar,
// nesting far deeper than calendars do) is logged once, left out, and read again only once it
// has changed. An event has at most CalendarFile::maximumOccurrences occurrences in one window.
// Every call may come from any thread; a thread that is asked to stop (QThread's interruption)
// gets its reading cut short.
namespace CalendarStore {

QList<Calendar> calendars();

CalendarEventPredicate eventPredicate(const QDateTime& startDate, const QDateTime& endDate, const QList<Calendar>& calendars);
CalendarEventPredicate eventPredicate(const QDateTime& startDate, const QDateTime& endDate, const QString& uid, const QList<Calendar>& calendars);

// Ordered by start; nothing for a predicate without a valid window.
QList<CalendarEventOccurrence> eventsWithPredicate(const CalendarEventPredicate& predicate);

// The UIDs of every event of the calendars.
QSet<QString> eventUIDs(const QList<Calendar>& calendars);

// The events of one file in file order: each UID with a digest of its definition, so that a
// reader tells which of them changed. Nothing, with the reason, when the file cannot be read.
struct EventDigest {
    QString uid;
    QByteArray digest;
};
std::optional<QList<EventDigest>> eventDigestsInFile(const QString& path, QString* why = nullptr);

} // namespace CalendarStore

} // namespace sources
