#pragma once

#include <QSplitter>
#include <QSplitterHandle>

// The split between the sidebar's calendars (above) and its table: a 10-point divider drawn
// as a grey gradient between two lines with a round grip. It tells when the user let go of the
// divider, so that the calendar pane can snap to whole calendars.
class SelectionViewSplitView : public QSplitter {
    Q_OBJECT
public:
    static constexpr int dividerThickness = 10;

    explicit SelectionViewSplitView(QWidget* parent = nullptr);

    // Puts divider 0 at the position (the height of the upper pane), within its limits.
    void setPositionOfDivider(int position);

Q_SIGNALS:
    void didFinishResizing();

protected:
    QSplitterHandle* createHandle() override;
};

class SelectionViewSplitViewHandle : public QSplitterHandle {
    Q_OBJECT
public:
    SelectionViewSplitViewHandle(Qt::Orientation orientation, SelectionViewSplitView* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    SelectionViewSplitView* m_splitView;
};
