#include "CalendarEventWriter.h"

#include "Core/dates/DateAdditions.h"
#include "Core/logging/LoggingAdditions.h"
#include "Core/model/CalendarElement.h"
#include "Core/model/CalendarElementEvent.h"
#include "Core/model/Day.h"
#include "Core/model/Diary.h"
#include "platform/foundation/Exception.h"
#include "platform/objectstore/Context.h"

#include <algorithm>

CalendarEventWriter::CalendarEventWriter(QList<CalendarEventRead> events)
    : m_events(std::move(events))
{
}

CalendarElement* CalendarEventWriter::Days::elementOf(const QDateTime& day)
{
    if (CalendarElement* element = m_elements.value(day))
        return element;
    Day* dayObject = m_diary.dayWithDate(day);
    if (!dayObject)
        return nullptr;
    CalendarElement* element = dayObject->calendarElement();
    m_elements.insert(day, element);
    return element;
}

QList<CalendarElementEvent*> CalendarEventWriter::storedEvents(Diary& diary, const QString& uid, const std::optional<QDateTime>& from,
                                                               const std::optional<QDateTime>& until, qint64 limit)
{
    store::Context& context = *diary.managedObjectContext();
    QList<store::Predicate> conditions{store::Predicate::withFormat(QStringLiteral("id=%@"), uid)};
    if (from)
        conditions << store::Predicate::withFormat(QStringLiteral("beginDate>=%@"), *from);
    if (until)
        conditions << store::Predicate::withFormat(QStringLiteral("beginDate<%@"), *until);
    store::FetchRequest request;
    request.entity = CalendarElementEvent::staticEntityClass().entityIn(&context);
    request.predicate = conditions.size() == 1 ? conditions.first() : store::Predicate::conjunction(conditions);
    request.sortDescriptors = {{QStringLiteral("beginDate"), true}};
    request.fetchLimit = limit;
    request.includesSubentities = false;
    foundation::Error error;
    const std::optional<QList<store::ManagedObject*>> found = context.execute(request, &error);
    if (!found)
        ClassLogger(QStringLiteral("CalendarEventWriter")).throwError(QStringLiteral("error fetching events to delete: %@"), error);
    QList<CalendarElementEvent*> events;
    events.reserve(found->size());
    for (store::ManagedObject* object : *found)
        events.append(static_cast<CalendarElementEvent*>(object));
    return events;
}

bool CalendarEventWriter::writeNext(Diary& diary)
{
    Budget budget;
    Days days(diary);
    while (m_event < m_events.size()) {
        if (!writeEventPart(diary, days, budget))
            return false;
        ++m_event;
        m_piece = 0;
        m_clearedUntil.reset();
        m_clearedAll = false;
        m_deletedByUser.clear();
    }
    return true;
}

bool CalendarEventWriter::writeEventPart(Diary& diary, Days& days, Budget& budget)
{
    const CalendarEventRead& event = m_events.at(m_event);
    const QList<CalendarEventRead::Piece>& pieces = event.pieces;
    for (;;) {
        if (budget.inserts == 0 || budget.deletes == 0)
            return false;
        // The pieces of this step, and the days they need cleared first: up to the end of the
        // last one's day, or everything when they are the event's last.
        const qsizetype last = std::min(pieces.size(), m_piece + budget.inserts);
        const std::optional<QDateTime> until = last == pieces.size() ? std::nullopt : std::optional(pieces.at(last - 1).day.addDays(1));
        const std::optional<QDateTime> from = m_clearedUntil ? m_clearedUntil : event.item.occurrenceDate;
        const bool cleared = m_clearedAll || (until && m_clearedUntil && *until <= *m_clearedUntil);
        if (!cleared) {
            const QList<CalendarElementEvent*> stored = storedEvents(diary, event.item.uid, from, until, budget.deletes + 1);
            const qsizetype taken = std::min<qsizetype>(stored.size(), budget.deletes);
            for (qsizetype at = 0; at < taken; ++at) {
                CalendarElementEvent* old = stored.at(at);
                if (old->wasDeleted())
                    m_deletedByUser.insert(DateAdditions::dateWithZeroTime(old->beginDate()));
                diary.managedObjectContext()->deleteObject(old);
                --budget.deletes;
            }
            // More of the old is left before the new can go in: at the next turn.
            if (stored.size() > taken)
                return false;
            if (until)
                m_clearedUntil = until;
            else
                m_clearedAll = true;
        }
        for (; m_piece < last; ++m_piece) {
            insert(pieces.at(m_piece), event.item.uid, days, diary);
            --budget.inserts;
        }
        if (m_piece == pieces.size() && m_clearedAll)
            return true;
    }
}

void CalendarEventWriter::insert(const CalendarEventRead::Piece& piece, const QString& uid, Days& days, Diary& diary)
{
    CalendarElement* element = days.elementOf(piece.day);
    if (!element)
        return;
    CalendarElementEvent* event = CalendarElementEvent::insert(diary.managedObjectContext());
    event->setId(uid);
    event->setChangeDate(piece.changeDate);
    event->setTitle(piece.title);
    event->setBeginDate(piece.from);
    event->setEndDate(piece.to);
    event->setImportState(0);
    event->setWasDeleted(m_deletedByUser.contains(piece.day));
    event->setCalendar(piece.calendar);
    event->setElement(element);
}

void CalendarEventWriter::deleteEvents(Diary& diary, QStringList& uids, int limit)
{
    while (!uids.isEmpty() && limit > 0) {
        const QList<CalendarElementEvent*> stored = storedEvents(diary, uids.first(), std::nullopt, std::nullopt, limit + 1);
        const qsizetype taken = std::min<qsizetype>(stored.size(), limit);
        for (qsizetype at = 0; at < taken; ++at)
            diary.managedObjectContext()->deleteObject(stored.at(at));
        limit -= int(taken);
        if (stored.size() > taken)
            return;
        uids.removeFirst();
    }
}
