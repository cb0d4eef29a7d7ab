#include "TimelineDiagramController.h"

#include "MacOS/diagrams/queries/DiagramQuery.h"

#include "Core/model/Diagram.h"
#include "Core/model/NewsElementItem.h"

TimelineEntries TimelineDiagramController::timelineNewsEntries() const
{
    const QList<store::ManagedObject*> items = DiagramQuery(*diagram()).fetch(
        NewsElementItem::staticEntityClass(),
        store::Predicate::withFormat(QStringLiteral("userDeleted=NO AND element.day.date>=%@ AND element.day.date<=%@"), periodFrom(), periodTo()),
        {store::SortDescriptor{QStringLiteral("date"), true}}, {}, QStringLiteral("'timelineNewsEntries:dates:' error fetching items: %@"));
    TimelineEntries entries;
    entries.reserve(items.size());
    for (store::ManagedObject* object : items)
        entries.append(std::make_shared<TimelineNewsEntry>(static_cast<NewsElementItem*>(object)));
    return entries;
}
