#include "TimelineDiagramController.h"

#include "MacOS/diagrams/queries/DiagramQuery.h"

#include "Core/model/CalendarElementEvent.h"
#include "Core/model/Diagram.h"

TimelineEntries TimelineDiagramController::timelineCalendarEntries() const
{
    const QList<store::ManagedObject*> events = DiagramQuery(*diagram()).fetch(
        CalendarElementEvent::staticEntityClass(),
        store::Predicate::withFormat(QStringLiteral("wasDeleted=NO AND element.day.date>=%@ AND element.day.date<=%@"), periodFrom(), periodTo()),
        {store::SortDescriptor{QStringLiteral("beginDate"), true}}, {}, QStringLiteral("'timelineCalendarEntries' error fetching items: %@"));
    TimelineEntries entries;
    entries.reserve(events.size());
    for (store::ManagedObject* object : events)
        entries.append(std::make_shared<TimelineCalendarEntry>(static_cast<CalendarElementEvent*>(object)));
    return entries;
}
