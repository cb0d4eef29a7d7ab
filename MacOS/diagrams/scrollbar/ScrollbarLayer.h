#pragma once

#include "TimelineDiagramScrollbarButtonLayer.h"
#include "TimelineDiagramScrollbarHandleLayer.h"

#include "platform/appkit/layers/Layer.h"

#include <QPointer>

class ScrollbarLayer;

// Told of every position the scroll bar settles on, changed or not.
class ScrollbarLayerDelegate {
public:
    virtual ~ScrollbarLayerDelegate();
    virtual void scrollbarChangedScrollPosition(ScrollbarLayer& scrollbar, float position) = 0;
};

// How the handle and the arrow buttons report to the scroll bar they belong to (their layer
// delegate).
class ScrollbarPartsDelegate {
public:
    virtual ~ScrollbarPartsDelegate();
    // The handle dragged to x, in the scroll bar's coordinates.
    virtual void handleMovedTo(TimelineDiagramScrollbarHandleLayer& handle, float x) = 0;
    virtual void buttonClicked(appkit::Layer* button) = 0;
};

// A scroll bar made of layers, laid out along its own x axis: a track that pages when pressed, a
// handle that is dragged, and an arrow button with auto-repeat at each end. It keeps a position
// between 0 and total − page, in its owner's units (points, images). Main thread only.
class ScrollbarLayer : public appkit::Layer, public ScrollbarPartsDelegate {
    Q_OBJECT
public:
    // The narrowest the handle gets.
    static constexpr float minimumHandleWidth = 30;

    explicit ScrollbarLayer(QObject* parent = nullptr);
    ~ScrollbarLayer() override;

    float pageSize() const { return m_pageSize; }
    void setPageSize(float size);
    // Only lays out again: the position keeps its value until the next page or position change.
    float totalSize() const { return m_totalSize; }
    void setTotalSize(float size);
    float scrollPosition() const { return m_currentPosition; }
    void setScrollPosition(float position);
    // What one arrow click moves; 0: a fifth of the page.
    float stepSize() const { return m_stepSize; }
    void setStepSize(float size) { m_stepSize = size; }

    ScrollbarLayerDelegate* scrollbarDelegate() const { return m_scrollbarDelegate; }
    void setScrollbarDelegate(ScrollbarLayerDelegate* delegate) { m_scrollbarDelegate = delegate; }

    TimelineDiagramScrollbarHandleLayer* handle() const { return m_handle; }
    TimelineDiagramScrollbarButtonLayer* leftButton() const { return m_left; }
    TimelineDiagramScrollbarButtonLayer* rightButton() const { return m_right; }
    // The length of track that stands for the total size, and where it begins.
    float movingAreaWidth() const { return m_movingAreaWidth; }
    float movingAreaLeft() const { return m_movingAreaLeft; }

    // Clamps the position and tells the delegate.
    void calculate();

    void handleMovedTo(TimelineDiagramScrollbarHandleLayer& handle, float x) override;
    void buttonClicked(appkit::Layer* button) override;
    // A press on the track pages toward the press.
    bool mouseDownAt(const QPointF& point) override;

    void layoutSublayers() override;
    void drawInContext(QPainter& painter) override;

private:
    float m_pageSize = 0;
    float m_totalSize = 0;
    float m_currentPosition = 0;
    float m_stepSize = 0;
    QPointer<TimelineDiagramScrollbarHandleLayer> m_handle;
    QPointer<TimelineDiagramScrollbarButtonLayer> m_left;
    QPointer<TimelineDiagramScrollbarButtonLayer> m_right;
    float m_movingAreaWidth = 0;
    float m_movingAreaLeft = 0;
    ScrollbarLayerDelegate* m_scrollbarDelegate = nullptr;
};
