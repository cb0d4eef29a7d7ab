#pragma once

#include "CalendarStore.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QString>

#include <memory>

struct icalcomponent_impl;

namespace sources {

// The one lock around every use of the calendar library, which keeps shared state of its own.
QMutex& calendarLibraryMutex();

// One parsed calendar file: its events grouped by UID. Used under calendarLibraryMutex() only.
class CalendarFile {
public:
    // Nothing, with the reason, when the file cannot be read or holds no calendar.
    static std::unique_ptr<CalendarFile> parse(const QString& path, QString* why);
    ~CalendarFile();

    CalendarFile(const CalendarFile&) = delete;
    CalendarFile& operator=(const CalendarFile&) = delete;

    // The calendar's own name, when the file gives one.
    const QString& calendarName() const { return m_calendarName; }
    // UIDs in file order, each once.
    const QStringList& uids() const { return m_uids; }
    bool contains(const QString& uid) const { return m_events.contains(uid); }
    QList<CalendarStore::EventDigest> digests() const;

    // The occurrences of the event that meet [from, to) (real moments).
    QList<CalendarEventOccurrence> occurrences(const QString& uid, const QDateTime& from, const QDateTime& to) const;

private:
    explicit CalendarFile(icalcomponent_impl* root);

    icalcomponent_impl* m_root;
    QString m_calendarName;
    QStringList m_uids;
    // The components of each UID: the event itself and the occurrences it moves or cancels.
    QHash<QString, QList<icalcomponent_impl*>> m_events;
};

} // namespace sources
