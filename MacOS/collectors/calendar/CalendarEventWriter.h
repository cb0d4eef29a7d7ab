#pragma once

#include "CalendarEventRead.h"

#include "MacOS/collectors/query/QueryBatches.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

class CalendarElement;
class CalendarElementEvent;
class Diary;

// Writes a batch of events read from the calendars into the diary, a few stored events per
// transaction, so that no turn of the main thread grows with the size of an event. For each
// event, what the diary holds of it from the reported occurrence on (all of it without one) is
// replaced by what was read, day after day: every saved state holds each day either as it was
// or as it is now. A stored event that the user had deleted from a day stays deleted there.
class CalendarEventWriter {
public:
    // Stored events inserted, and deleted, in one transaction at most: as many as a batch of
    // the queries holds items.
    static constexpr int maximumChangesPerTransaction = QueryBatches::maximumItemsPerBatch;

    explicit CalendarEventWriter(QList<CalendarEventRead> events);

    // Writes the next part inside the diary's open transaction; true once all is written.
    // Raises foundation::Exception when the store cannot answer.
    bool writeNext(Diary& diary);

    // Deletes what the diary holds of the events, on every day, at most `limit` stored events;
    // the events that are gone whole leave the list. Raises as writeNext does.
    static void deleteEvents(Diary& diary, QStringList& uids, int limit);

private:
    struct Budget {
        int inserts = maximumChangesPerTransaction;
        int deletes = maximumChangesPerTransaction;
    };

    // The elements of the days of one transaction.
    class Days {
    public:
        explicit Days(Diary& diary) : m_diary(diary) {}
        CalendarElement* elementOf(const QDateTime& day);

    private:
        Diary& m_diary;
        QHash<QDateTime, CalendarElement*> m_elements;
    };

    // Goes on with the current event; true once it is written whole.
    bool writeEventPart(Diary& diary, Days& days, Budget& budget);
    void insert(const CalendarEventRead::Piece& piece, const QString& uid, Days& days, Diary& diary);

    // Stored events of the event that begin in [from, until), earliest first.
    static QList<CalendarElementEvent*> storedEvents(Diary& diary, const QString& uid, const std::optional<QDateTime>& from,
                                                     const std::optional<QDateTime>& until, qint64 limit);

    QList<CalendarEventRead> m_events;
    // Where the current event stands: its next piece, and up to where (a begin) what the diary
    // held of it has been taken away; nothing yet, or nothing left to take, when unset.
    qsizetype m_event = 0;
    qsizetype m_piece = 0;
    std::optional<QDateTime> m_clearedUntil;
    bool m_clearedAll = false;
    // The days of the current event on which the user had deleted it.
    QSet<QDateTime> m_deletedByUser;
};
