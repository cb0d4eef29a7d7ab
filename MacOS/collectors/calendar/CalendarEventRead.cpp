#include "CalendarEventRead.h"

#include "Core/dates/DateAdditions.h"
#include "Core/dates/DateSplitting.h"
#include "Core/logging/LoggingAdditions.h"

#include <algorithm>

QDateTime CalendarEventRead::windowStart(const CalendarItem& item)
{
    return item.occurrenceDate.value_or(DateAdditions::dateWithYear(2010, 1, 1));
}

CalendarEventRead CalendarEventRead::read(const CalendarItem& item, const QDateTime& tomorrow, const QList<sources::Calendar>& calendars,
                                          const LoggingAdditions& logger)
{
    namespace CalendarStore = sources::CalendarStore;
    const QList<sources::CalendarEventOccurrence> occurrences = CalendarStore::eventsWithPredicate(
        CalendarStore::eventPredicate(DateAdditions::systemDate(windowStart(item)), DateAdditions::systemDate(tomorrow), item.uid, calendars));
    return {item, piecesOf(occurrences, item, tomorrow, logger)};
}

QList<CalendarEventRead::Piece> CalendarEventRead::piecesOf(const QList<sources::CalendarEventOccurrence>& occurrences, const CalendarItem& item,
                                                            const QDateTime& tomorrow, const LoggingAdditions& logger)
{
    // Days before the reported occurrence keep what they hold; days from tomorrow on are read
    // once they come.
    const QDateTime firstDay = DateAdditions::dateWithZeroTime(windowStart(item));
    QList<Piece> pieces;
    for (const sources::CalendarEventOccurrence& occurrence : occurrences) {
        if (!occurrence.startDate.isValid()) {
            logger.error(QStringLiteral("missing start date for ical event %@"), occurrence.uid);
            continue;
        }
        if (!occurrence.endDate.isValid()) {
            logger.error(QStringLiteral("missing end date for ical event %@"), occurrence.uid);
            continue;
        }
        // Cut to the window before the days are counted: an event may last for ever.
        const QDateTime lastMoment = DateAdditions::systemDate(tomorrow);
        const QDateTime startMoment = occurrence.startDate;
        const QDateTime endMoment = occurrence.isAllDay ? std::min(occurrence.endDate, tomorrow) : std::min(occurrence.endDate, lastMoment);
        QDateTime begin = occurrence.isAllDay ? startMoment : DateAdditions::diaryDate(startMoment);
        const QDateTime end = occurrence.isAllDay ? endMoment : DateAdditions::diaryDate(endMoment);
        if (begin >= tomorrow || end < firstDay || (end == firstDay && begin < end))
            continue;
        begin = std::max(begin, firstDay);
        QList<DateSplitting::DayRange> ranges = DateSplitting::rangesForDaysInRange(begin, end);
        if (ranges.isEmpty() && begin == end)
            ranges.append({begin, end, 0}); // a moment at midnight
        for (const DateSplitting::DayRange& range : std::as_const(ranges)) {
            const QDateTime day = DateAdditions::dateWithZeroTime(range.from);
            if (day < firstDay || day >= tomorrow)
                continue;
            if (pieces.size() >= maximumPieces)
                break;
            pieces.append({range.from, range.to, day, occurrence.title, occurrence.calendarTitle, occurrence.dateStamp});
        }
    }
    std::stable_sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) { return a.day < b.day; });
    return pieces;
}
