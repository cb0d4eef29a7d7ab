#pragma once

#include "TimelineEntry.h"

#include "MacOS/diagrams/layers/ClickCounter.h"

#include "platform/appkit/Gradient.h"
#include "platform/appkit/layers/Layer.h"

#include <QColor>
#include <QPointer>

// The small layers a timeline's day block is drawn with.

class TimelineDiagramDayGradientMaskLayer;

// The day's coloured title band with its full date; it fades out toward its right end.
class TimelineDiagramDayTitleLayer : public appkit::Layer {
    Q_OBJECT
public:
    explicit TimelineDiagramDayTitleLayer(QObject* parent = nullptr);
    ~TimelineDiagramDayTitleLayer() override;

    QString title() const { return m_title; }
    void setTitle(const QString& title);
    QColor color() const { return m_color; }
    void setColor(const QColor& color);

    // The fade is drawn into the band's own picture rather than cut out by a mask layer, so
    // that scrolling draws the kept picture instead of masking the band again at every frame.
    TimelineDiagramDayGradientMaskLayer& fade() const { return *m_fade; }
    void drawInContext(QPainter& painter) override;

private:
    void drawBand(QPainter& painter) const;

    QString m_title;
    QColor m_color;
    std::unique_ptr<TimelineDiagramDayGradientMaskLayer> m_fade;
};

// A tint of the day's colour fading from the block's top-left corner.
class TimelineDiagramDayBackgroundLayer : public appkit::Layer {
    Q_OBJECT
public:
    explicit TimelineDiagramDayBackgroundLayer(const QColor& color, QObject* parent = nullptr);
    void drawInContext(QPainter& painter) override;

private:
    QColor m_color;
};

// One entry's row: its time (or time span) and title, glowing while the pointer is over it; a
// double click reports the entry to the diagram's delegate.
class TimelinediagramDayEntryLayer : public appkit::Layer {
    Q_OBJECT
public:
    TimelinediagramDayEntryLayer(std::shared_ptr<const TimelineEntry> entry, TimelineDiagramLayerDelegate* diagramDelegate, bool printing,
                                 QObject* parent = nullptr);

    const TimelineEntry& entry() const { return *m_entry; }
    // "9:00", or "9:00 - 10:30" for an entry that lasts; empty without a date.
    QString dateString() const { return m_dateString; }
    static QString timeText(const TimelineEntry& entry);

    bool mouseEntered() override;
    bool mouseExited() override;
    bool mouseUpEvent(QMouseEvent* event) override;
    void drawInContext(QPainter& painter) override;

private:
    std::shared_ptr<const TimelineEntry> m_entry;
    TimelineDiagramLayerDelegate* m_diagramDelegate;
    QString m_dateString;
    bool m_printing;
    ClickCounter m_clicks;
};

// An alpha mask drawn from a gradient at an angle.
class TimelineDiagramDayGradientMaskLayer : public appkit::Layer {
    Q_OBJECT
public:
    explicit TimelineDiagramDayGradientMaskLayer(const appkit::Gradient& gradient, QObject* parent = nullptr);

    int angle() const { return m_angle; }
    void setAngle(int angle);
    void drawInContext(QPainter& painter) override;

private:
    appkit::Gradient m_gradient;
    int m_angle = 0;
};

// The mask of the timeline's content: a 10-point fade at the top edge and a 50-point fade at the
// right edge.
class TimelineDiagramContainerMaskLayer : public appkit::Layer {
    Q_OBJECT
public:
    explicit TimelineDiagramContainerMaskLayer(QObject* parent = nullptr);
    void drawInContext(QPainter& painter) override;
};
