#pragma once

#include <QScrollArea>

// A scroll area that never scrolls by the mouse wheel itself: while told to, it hands the
// wheel to the scroll area around it; otherwise the wheel does nothing.
class WheelPassingScrollView : public QScrollArea {
    Q_OBJECT
public:
    explicit WheelPassingScrollView(QWidget* parent = nullptr);

    bool preventScrolling() const { return m_preventScrolling; }
    void setPreventScrolling(bool prevent) { m_preventScrolling = prevent; }

protected:
    void wheelEvent(QWheelEvent* event) override;

private:
    bool m_preventScrolling = false;
};

// The scroll view of tables inside the day page.
class KSScrollView : public WheelPassingScrollView {
    Q_OBJECT
public:
    using WheelPassingScrollView::WheelPassingScrollView;
};
