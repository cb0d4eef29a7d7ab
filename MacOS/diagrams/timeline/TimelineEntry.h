#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>

class CalendarElementEvent;
class NewsElementItem;

// One dated row of a timeline: its title, when it begins and how long it lasts (0 for a moment).
class TimelineEntry {
public:
    TimelineEntry(QString title, QDateTime date, double duration) : m_title(std::move(title)), m_date(std::move(date)), m_duration(duration) {}
    virtual ~TimelineEntry();

    const QString& title() const { return m_title; }
    const QDateTime& date() const { return m_date; }
    // Seconds.
    double duration() const { return m_duration; }

private:
    QString m_title;
    QDateTime m_date;
    double m_duration;
};

using TimelineEntries = QList<std::shared_ptr<const TimelineEntry>>;

// A news article, at its time, lasting no time.
class TimelineNewsEntry final : public TimelineEntry {
public:
    explicit TimelineNewsEntry(NewsElementItem* item);
    NewsElementItem* item() const { return m_item; }

private:
    NewsElementItem* m_item;
};

// A calendar event from its beginning to its end; one that ends before it begins lasts a
// negative time.
class TimelineCalendarEntry final : public TimelineEntry {
public:
    explicit TimelineCalendarEntry(CalendarElementEvent* event);
    CalendarElementEvent* event() const { return m_event; }

private:
    CalendarElementEvent* m_event;
};

// Told when an entry of a timeline is double-clicked.
class TimelineDiagramLayerDelegate {
public:
    virtual ~TimelineDiagramLayerDelegate();
    virtual void timelineDiagramLayerEntryClicked(const TimelineEntry& entry) = 0;
};
