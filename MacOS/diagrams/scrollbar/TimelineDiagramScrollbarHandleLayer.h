#pragma once

#include "platform/appkit/layers/Layer.h"

// The scroll bar's handle: it follows the pointer along x while pressed and reports where it
// was dragged to its scroll bar. It looks the same in every state.
class TimelineDiagramScrollbarHandleLayer : public appkit::Layer {
    Q_OBJECT
public:
    explicit TimelineDiagramScrollbarHandleLayer(QObject* parent = nullptr);

    bool mouseDownAt(const QPointF& point) override;
    bool mouseDraggedAt(const QPointF& point) override;
    bool mouseEntered() override;
    bool mouseExited() override;
    bool mouseUp() override;

    void drawInContext(QPainter& painter) override;

private:
    QPointF pointInScrollbar(const QPointF& point) const;

    QPointF m_downMousePosition;
    QPointF m_downLayerPosition;
};
