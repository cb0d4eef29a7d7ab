#include "TimelineDiagramController.h"

#include "MacOS/diagrams/layers/NotEnoughDataDiagramLayer.h"
#include "MacOS/diagrams/timeline/TimelineDiagramLayer.h"

#include "Core/logging/LocalizationAdditions.h"
#include "platform/appkit/layers/TextLayer.h"
#include "Core/model/Diagram.h"

namespace {

TimelineDiagramController::EntryOpeners& entryOpeners()
{
    static TimelineDiagramController::EntryOpeners openers;
    return openers;
}

} // namespace

void TimelineDiagramController::setEntryOpeners(EntryOpeners openers)
{
    entryOpeners() = std::move(openers);
}

DiagramLayer* TimelineDiagramController::createLayer()
{
    const qint64 data = diagram()->data().value_or(-1);
    TimelineEntries entries;
    QString emptyMessageKey;
    switch (data) {
    case Diagram::Events:
        entries = timelineCalendarEntries();
        emptyMessageKey = QStringLiteral("NoEventsFound");
        break;
    case Diagram::News:
        entries = timelineNewsEntries();
        emptyMessageKey = QStringLiteral("NoNewsFound");
        break;
    default: throwError(QStringLiteral("data type '%@' as key not implemented"), Diagram::stringForData(data));
    }
    if (entries.isEmpty()) {
        auto* notice = new NotEnoughDataDiagramLayer;
        notice->setMessage(LocalizationAdditions::localizedStringForKey(this, emptyMessageKey));
        return notice;
    }
    auto* layer = new TimelineDiagramLayer;
    layer->setDelegate(this);
    layer->setEntries(std::move(entries));
    return layer;
}

void TimelineDiagramController::timelineDiagramLayerEntryClicked(const TimelineEntry& entry)
{
    switch (diagram()->data().value_or(-1)) {
    case Diagram::Events:
        if (const auto* event = dynamic_cast<const TimelineCalendarEntry*>(&entry))
            calendarEntryClicked(*event);
        return;
    case Diagram::News:
        if (const auto* article = dynamic_cast<const TimelineNewsEntry*>(&entry))
            newsEntryClicked(*article);
        return;
    default: return;
    }
}

void TimelineDiagramController::newsEntryClicked(const TimelineNewsEntry& entry)
{
    if (entryOpeners().openNewsItem)
        entryOpeners().openNewsItem(entry.item());
}

void TimelineDiagramController::calendarEntryClicked(const TimelineCalendarEntry& entry)
{
    if (entryOpeners().showCalendarEvent)
        entryOpeners().showCalendarEvent(entry.event());
}
