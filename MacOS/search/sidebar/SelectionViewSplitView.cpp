#include "SelectionViewSplitView.h"

#include "MacOS/search/SplitDividerDrawing.h"

#include <QMouseEvent>
#include <QPainter>

SelectionViewSplitView::SelectionViewSplitView(QWidget* parent)
    : QSplitter(Qt::Vertical, parent)
{
    setHandleWidth(dividerThickness);
    setChildrenCollapsible(false);
}

void SelectionViewSplitView::setPositionOfDivider(int position)
{
    if (count() < 2)
        return;
    QWidget* upper = widget(0);
    const int clamped = std::clamp(position, upper->minimumHeight(), upper->maximumHeight());
    const int total = height() - handleWidth();
    setSizes({clamped, std::max(0, total - clamped)});
    // Before the split view has its height, the pane takes the height itself.
    if (total <= clamped)
        upper->resize(upper->width(), clamped);
}

QSplitterHandle* SelectionViewSplitView::createHandle()
{
    return new SelectionViewSplitViewHandle(orientation(), this);
}

SelectionViewSplitViewHandle::SelectionViewSplitViewHandle(Qt::Orientation orientation, SelectionViewSplitView* parent)
    : QSplitterHandle(orientation, parent)
    , m_splitView(parent)
{
}

void SelectionViewSplitViewHandle::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    SplitDividerDrawing::draw(painter, rect());
}

void SelectionViewSplitViewHandle::mouseReleaseEvent(QMouseEvent* event)
{
    QSplitterHandle::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton)
        Q_EMIT m_splitView->didFinishResizing();
}
