#include "TimelineEntry.h"

#include "Core/model/CalendarElementEvent.h"
#include "Core/model/NewsElementItem.h"

TimelineEntry::~TimelineEntry() = default;

TimelineDiagramLayerDelegate::~TimelineDiagramLayerDelegate() = default;

TimelineNewsEntry::TimelineNewsEntry(NewsElementItem* item)
    : TimelineEntry(item->title(), item->date(), 0)
    , m_item(item)
{
}

namespace {

double secondsBetween(const QDateTime& from, const QDateTime& to)
{
    return from.isValid() && to.isValid() ? double(from.msecsTo(to)) / 1000.0 : 0;
}

} // namespace

TimelineCalendarEntry::TimelineCalendarEntry(CalendarElementEvent* event)
    : TimelineEntry(event->title(), event->beginDate(), secondsBetween(event->beginDate(), event->endDate()))
    , m_event(event)
{
}
