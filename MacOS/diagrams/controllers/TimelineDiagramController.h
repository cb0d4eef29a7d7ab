#pragma once

#include "LayerDiagramController.h"

#include "MacOS/diagrams/timeline/TimelineEntry.h"

#include <functional>

class CalendarElementEvent;
class NewsElementItem;

// A timeline of the calendar events or the news articles filed under the days of the period,
// day by day. A double-clicked event is shown in the calendar program, a double-clicked article
// opens in the web browser. Not offered for printing.
class TimelineDiagramController : public LayerDiagramController, public TimelineDiagramLayerDelegate {
    Q_OBJECT
public:
    using LayerDiagramController::LayerDiagramController;

    // How entries are opened; the program puts the day page's openers here at start-up, tests
    // their own. Without them a double click does nothing.
    struct EntryOpeners {
        std::function<bool(NewsElementItem*)> openNewsItem;
        std::function<bool(CalendarElementEvent*)> showCalendarEvent;
    };
    static void setEntryOpeners(EntryOpeners openers);

    bool isPrintable() const override { return false; }

    void timelineDiagramLayerEntryClicked(const TimelineEntry& entry) override;
    void newsEntryClicked(const TimelineNewsEntry& entry);
    void calendarEntryClicked(const TimelineCalendarEntry& entry);

    // The period's articles the user kept, by their time; and its events the user kept, by
    // their beginning. Both raise when the store cannot answer.
    TimelineEntries timelineNewsEntries() const;
    TimelineEntries timelineCalendarEntries() const;

protected:
    DiagramLayer* createLayer() override;
};
