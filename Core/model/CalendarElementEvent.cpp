#include "CalendarElementEvent.h"

#include "CalendarElement.h"
#include "ItemTimes.h"

#include "Core/dates/DateAdditions.h"
#include "platform/foundation/StringFormat.h"
#include "platform/objectstore/Context.h"

STORE_DEFINE_ENTITY(CalendarElementEvent, store::ManagedObject)

void CalendarElementEvent::setBeginDate(const QDateTime& date)
{
    setValueAnnouncing(QStringLiteral("beginDate"), toVariant(date), {beginTimeKey, endTimeKey, timeRangeKey});
}

void CalendarElementEvent::setEndDate(const QDateTime& date)
{
    setValueAnnouncing(QStringLiteral("endDate"), toVariant(date), {beginTimeKey, endTimeKey, timeRangeKey});
}

QString CalendarElementEvent::beginTime() const
{
    return ItemTimes::shortTime(beginDate());
}

QString CalendarElementEvent::endTime() const
{
    return ItemTimes::shortTime(endDate());
}

QString CalendarElementEvent::timeRange() const
{
    const QDateTime begin = beginDate();
    const QDateTime end = endDate();
    if (begin == end)
        return beginTime();
    const auto atMidnight = [](const QDateTime& date) { return date.isValid() && date == DateAdditions::dateWithZeroTime(date); };
    if (atMidnight(begin) && atMidnight(end))
        return localizedString(QStringLiteral("all day"));
    return foundation::format(QStringLiteral("%@ - %@"), beginTime(), endTime());
}

QVariant CalendarElementEvent::derivedValue(const QString& key) const
{
    if (key == beginTimeKey)
        return beginTime();
    if (key == endTimeKey)
        return endTime();
    if (key == timeRangeKey)
        return timeRange();
    return DiaryObject::derivedValue(key);
}
