#pragma once

#include "TimelineEntry.h"

#include "platform/appkit/layers/Layer.h"

#include <QColor>
#include <QPointer>

class TimelineDiagramDayBackgroundLayer;
class TimelineDiagramDayTitleLayer;
class TimelinediagramDayEntryLayer;

// One day of a timeline: a title band with the day's date over one row per entry. Disabled it is
// an empty block of the right height; only enabled days, those in view, carry their layers.
class TimelineDiagramDayLayer : public appkit::Layer {
    Q_OBJECT
public:
    static constexpr float titleHeight = 25;
    static constexpr double rowHeight = 20;

    TimelineDiagramDayLayer(const QDateTime& date, TimelineEntries entries, const QColor& dayColor, TimelineDiagramLayerDelegate* diagramDelegate,
                            bool printing = false, QObject* parent = nullptr);
    ~TimelineDiagramDayLayer() override;

    const QDateTime& date() const { return m_date; }
    const TimelineEntries& entries() const { return m_entries; }
    // The title and a row per entry, whatever the width.
    double preferredFrameHeightForWidth(double width) const;

    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    void enable();
    void disable();
    QColor dayColor() const { return m_dayColor; }
    void setDayColor(const QColor& color) { m_dayColor = color; }

    TimelineDiagramDayTitleLayer* titleLayer() const { return m_titleLayer; }
    const QList<TimelinediagramDayEntryLayer*>& entryLayers() const { return m_entryLayers; }
    // The day's date in the locale's full style.
    static QString titleForDate(const QDateTime& date);

    void layoutSublayers() override;
    Q_INVOKABLE void dispose();

private:
    bool m_enabled = false;
    TimelineEntries m_entries;
    QList<TimelinediagramDayEntryLayer*> m_entryLayers;
    QPointer<TimelineDiagramDayTitleLayer> m_titleLayer;
    QDateTime m_date;
    QColor m_dayColor;
    QPointer<TimelineDiagramDayBackgroundLayer> m_backgroundLayer;
    TimelineDiagramLayerDelegate* m_diagramDelegate;
    bool m_printing;
};
