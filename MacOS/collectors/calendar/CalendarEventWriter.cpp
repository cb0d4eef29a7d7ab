#include "CalendarEventWriter.h"

#include "CalendarOccurrenceQuery.h"

#include "Core/dates/DateAdditions.h"
#include "Core/dates/DateSplitting.h"
#include "Core/logging/LoggingAdditions.h"
#include "Core/model/CalendarElement.h"
#include "Core/model/CalendarElementEvent.h"
#include "Core/model/Day.h"
#include "Core/model/Diary.h"
#include "Core/store/ContextAdditions.h"

#include <algorithm>

QList<CalendarItem> CalendarItem::reduced(const QVariantList& items)
{
    QList<CalendarItem> kept;
    for (const QVariant& value : items) {
        const QVariantMap values = value.toMap();
        CalendarItem item{values.value(CalendarOccurrenceQuery::idKey).toString(), std::nullopt};
        if (item.uid.isEmpty())
            continue;
        const QDateTime occurrence = values.value(CalendarOccurrenceQuery::occurrenceDateKey).toDateTime();
        if (occurrence.isValid())
            item.occurrenceDate = occurrence;
        const auto known = std::find_if(kept.begin(), kept.end(), [&item](const CalendarItem& other) { return other.uid == item.uid; });
        if (known == kept.end())
            kept << item;
        else if (!item.occurrenceDate || (known->occurrenceDate && *item.occurrenceDate <= *known->occurrenceDate))
            *known = item;
    }
    return kept;
}

CalendarEventWriter::CalendarEventWriter(Diary& diary, const LoggingAdditions& logger, QDateTime tomorrow, QList<sources::Calendar> calendars)
    : m_diary(diary)
    , m_logger(logger)
    , m_tomorrow(std::move(tomorrow))
    , m_calendars(std::move(calendars))
{
}

QList<CalendarElementEvent*> CalendarEventWriter::storedEvents(const QString& uid, const std::optional<QDateTime>& from)
{
    const store::Predicate predicate = from ? store::Predicate::withFormat(QStringLiteral("id=%@ AND beginDate>=%@"), uid, *from)
                                            : store::Predicate::withFormat(QStringLiteral("id=%@"), uid);
    return ContextAdditions::fetchObjectsOf<CalendarElementEvent>(*m_diary.managedObjectContext(), predicate);
}

void CalendarEventWriter::readAgain(const CalendarItem& item)
{
    // The days on which the user deleted the event keep it deleted.
    QSet<QDateTime> deletedByUser;
    try {
        for (CalendarElementEvent* event : storedEvents(item.uid, item.occurrenceDate)) {
            if (event->wasDeleted())
                deletedByUser.insert(DateAdditions::dateWithZeroTime(event->beginDate()));
            m_diary.managedObjectContext()->deleteObject(event);
        }
    } catch (const foundation::Exception& exception) {
        m_logger.error(QStringLiteral("error fetching events to delete: %@"), exception.description());
    }
    const QDateTime from = item.occurrenceDate.value_or(DateAdditions::dateWithYear(2010, 1, 1));
    namespace CalendarStore = sources::CalendarStore;
    const QList<sources::CalendarEventOccurrence> occurrences = CalendarStore::eventsWithPredicate(
        CalendarStore::eventPredicate(DateAdditions::systemDate(from), DateAdditions::systemDate(m_tomorrow), item.uid, m_calendars));
    for (const sources::CalendarEventOccurrence& occurrence : occurrences)
        store(occurrence, item, deletedByUser);
}

void CalendarEventWriter::store(const sources::CalendarEventOccurrence& occurrence, const CalendarItem& item, const QSet<QDateTime>& deletedByUser)
{
    if (!occurrence.startDate.isValid()) {
        m_logger.error(QStringLiteral("missing start date for ical event %@"), occurrence.uid);
        return;
    }
    if (!occurrence.endDate.isValid()) {
        m_logger.error(QStringLiteral("missing end date for ical event %@"), occurrence.uid);
        return;
    }
    const QDateTime begin = occurrence.isAllDay ? occurrence.startDate : DateAdditions::diaryDate(occurrence.startDate);
    const QDateTime end = occurrence.isAllDay ? occurrence.endDate : DateAdditions::diaryDate(occurrence.endDate);
    QList<DateSplitting::DayRange> ranges = DateSplitting::rangesForDaysInRange(begin, end);
    if (ranges.isEmpty() && begin == end)
        ranges.append({begin, end, 0}); // a moment at midnight
    const QDateTime firstDay = item.occurrenceDate ? DateAdditions::dateWithZeroTime(*item.occurrenceDate) : QDateTime();
    for (const DateSplitting::DayRange& range : std::as_const(ranges)) {
        const QDateTime day = DateAdditions::dateWithZeroTime(range.from);
        // Days before the reported occurrence kept what they hold.
        if (firstDay.isValid() && day < firstDay)
            continue;
        CalendarElement* element = elementOfDay(day);
        if (!element)
            continue;
        CalendarElementEvent* event = CalendarElementEvent::insert(m_diary.managedObjectContext());
        event->setId(occurrence.uid);
        event->setChangeDate(occurrence.dateStamp);
        event->setTitle(occurrence.title);
        event->setBeginDate(range.from);
        event->setEndDate(range.to);
        event->setImportState(0);
        event->setWasDeleted(deletedByUser.contains(day));
        event->setCalendar(occurrence.calendarTitle);
        event->setElement(element);
    }
}

CalendarElement* CalendarEventWriter::elementOfDay(const QDateTime& day)
{
    if (CalendarElement* element = m_elements.value(day))
        return element;
    Day* dayObject = m_days.value(day);
    if (!dayObject) {
        dayObject = m_diary.dayWithDate(day);
        if (!dayObject)
            return nullptr;
        m_days.insert(day, dayObject);
    }
    CalendarElement* element = dayObject->calendarElement();
    m_elements.insert(day, element);
    return element;
}

void CalendarEventWriter::deleteEvent(const QString& uid)
{
    for (CalendarElementEvent* event : storedEvents(uid, std::nullopt))
        m_diary.managedObjectContext()->deleteObject(event);
}
