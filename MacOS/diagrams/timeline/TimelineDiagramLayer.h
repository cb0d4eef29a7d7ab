#pragma once

#include "TimelineEntry.h"

#include "MacOS/diagrams/layers/DiagramLayer.h"
#include "MacOS/diagrams/scrollbar/ScrollbarLayer.h"

#include <QPointer>

#include <utility>

class TimelineDiagramDayLayer;

// Dated entries day by day in a column that scrolls vertically: a block per day with a coloured
// title band and a row per entry, and a scroll bar standing upright at the right. Position 0 of
// the scroll bar shows the end of the list, so a new timeline opens at its latest day. Only the
// days in view carry their drawing layers. The layer's delegate (a TimelineDiagramLayerDelegate)
// hears of double-clicked entries.
class TimelineDiagramLayer : public DiagramLayer, public ScrollbarLayerDelegate {
    Q_OBJECT
public:
    explicit TimelineDiagramLayer(QObject* parent = nullptr);
    ~TimelineDiagramLayer() override;

    // Sorted by date, earliest first; consecutive entries of one day make one day block.
    const TimelineEntries& entries() const { return m_entries; }
    void setEntries(TimelineEntries entries);

    const QList<TimelineDiagramDayLayer*>& dayLayers() const { return m_dayLayers; }
    appkit::Layer* contentOuterMaskLayer() const { return m_contentOuterMaskLayer; }
    appkit::Layer* contentLayer() const { return m_contentLayer; }
    ScrollbarLayer* scrollbarLayer() const { return m_scrollbarLayer; }
    // The indexes of the enabled days, first and last included; empty when none.
    std::pair<qsizetype, qsizetype> enabledDayRange() const { return m_enabledDays; }

    // The hue of a day that lies n days after the first: they cycle every 32 days.
    static QColor dayColorForDayOffset(qint64 days);

    void layoutSublayers() override;
    void rebuildLayers();
    void updateEnableStates();
    // The day block at the point, in the outer mask layer's coordinates with the scrolling applied.
    TimelineDiagramDayLayer* dayLayerAtPoint(const QPointF& point) const;

    void scrollbarChangedScrollPosition(ScrollbarLayer& scrollbar, float position) override;
    bool scrollWheel(const QSizeF& delta) override;
    // How far a line of the wheel moves the timeline.
    static double pointsPerWheelLine();

    void dispose() override;

protected:
    void printingChanged() override;

private:
    qsizetype dayIndexAtPoint(const QPointF& point) const;
    qsizetype dayIndexAtContentY(double y) const;

    TimelineEntries m_entries;
    bool m_dirty = false;
    QList<TimelineDiagramDayLayer*> m_dayLayers;
    QPointer<appkit::Layer> m_contentOuterMaskLayer;
    QPointer<appkit::Layer> m_contentLayer;
    QPointer<ScrollbarLayer> m_scrollbarLayer;
    // The scrolling: how far the content moves up.
    double m_translation = 0;
    std::pair<qsizetype, qsizetype> m_enabledDays{0, -1};
};
