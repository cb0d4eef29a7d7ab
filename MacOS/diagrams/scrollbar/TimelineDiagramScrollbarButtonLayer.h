#pragma once

#include "MacOS/diagrams/layers/DiagramTimers.h"

#include "platform/appkit/layers/Layer.h"

#include <QPainterPath>

#include <memory>

// An arrow button at one end of the scroll bar. A press clicks at once, again after half a
// second, then every tenth of a second while the pointer stays pressed inside the button.
class TimelineDiagramScrollbarButtonLayer : public appkit::Layer {
    Q_OBJECT
public:
    enum Alignment { Left = 0, Right = 1 };
    static constexpr double firstRepeatDelay = 0.5;
    static constexpr double repeatInterval = 0.1;

    explicit TimelineDiagramScrollbarButtonLayer(QObject* parent = nullptr);
    ~TimelineDiagramScrollbarButtonLayer() override;

    int alignment() const { return m_alignment; }
    void setAlignment(int alignment);
    bool isDown() const { return m_down; }
    bool isEntered() const { return m_entered; }
    bool isRepeating() const { return bool(m_timer); }

    bool mouseDownAt(const QPointF& point) override;
    // The router keeps a pressed layer hovered; leaving it is seen from the drag.
    bool mouseDraggedAt(const QPointF& point) override;
    bool mouseUp() override;
    bool mouseEntered() override;
    bool mouseExited() override;

    void performClick();
    // The outline: a convex half circle at the outer end, a concave one at the inner end, where
    // the handle's rounded end fits in.
    QPainterPath pathInRect(const QRectF& rect) const;
    void drawInContext(QPainter& painter) override;

private:
    void timerTick();

    bool m_down = false;
    bool m_entered = false;
    int m_alignment = Left;
    std::unique_ptr<DiagramTimers::Repeating> m_timer;
    bool m_firstTick = false;
};
