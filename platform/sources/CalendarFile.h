#pragma once

#include "CalendarStore.h"
#include "CalendarText.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QString>

#include <chrono>
#include <memory>

struct _icaltimezone;

namespace sources {

// The one lock around every use of the calendar library, which keeps shared state of its own.
QMutex& calendarLibraryMutex();

// One calendar file: its text and where its events lie in it. The library reads one event at a
// time, only when its occurrences are asked for, so that a file costs its text and little more,
// however many events it holds. Safe to use from any thread once made.
class CalendarFile {
public:
    // Larger files are not calendars anyone keeps by hand or by program.
    static constexpr qint64 maximumFileSize = 64 * 1024 * 1024;
    // The occurrences one event may have in one read window: a rule that repeats every second
    // stops there.
    static constexpr int maximumOccurrences = 10000;
    // How long one event's occurrences may take to find: the library can take very long for
    // one step of a rule that is meant to be slow.
    static constexpr std::chrono::milliseconds maximumReadingTime{500};

    // Nothing, with the reason, when the file cannot be read or holds no calendar.
    static std::unique_ptr<CalendarFile> parse(const QString& path, QString* why);
    static std::unique_ptr<CalendarFile> fromText(QByteArray text, QString* why);
    ~CalendarFile();

    CalendarFile(const CalendarFile&) = delete;
    CalendarFile& operator=(const CalendarFile&) = delete;

    // The calendar's own name, when the file gives one.
    const QString& calendarName() const { return m_calendarName; }
    // UIDs in file order, each once.
    const QStringList& uids() const { return m_uids; }
    bool contains(const QString& uid) const { return m_events.contains(uid); }
    QList<CalendarStore::EventDigest> digests() const;
    // What the file takes in memory, roughly.
    qint64 sizeInMemory() const;

    // The occurrences of the event that meet [from, to) (real moments), in the order of their
    // starts, at most maximumOccurrences. An event of negative length has none.
    QList<CalendarEventOccurrence> occurrences(const QString& uid, const QDateTime& from, const QDateTime& to) const;

    // The zone the file defines under the name, or null. Only under calendarLibraryMutex().
    _icaltimezone* definedZone(const QByteArray& tzid) const;

private:
    CalendarFile(QByteArray text, CalendarOutline outline);

    QByteArray textOf(const CalendarOutline::Span& span) const { return m_text.mid(span.begin, span.length); }

    QByteArray m_text;
    QString m_calendarName;
    QStringList m_uids;
    // The parts of each UID: the event itself and the occurrences it moves or cancels.
    QHash<QString, QList<CalendarOutline::Span>> m_events;
    QHash<QByteArray, CalendarOutline::Span> m_zoneDefinitions;
    // Read on first use, under the library's lock.
    mutable QHash<QByteArray, _icaltimezone*> m_zones;
};

} // namespace sources
