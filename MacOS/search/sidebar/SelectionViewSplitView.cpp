#include "SelectionViewSplitView.h"

#include <QLinearGradient>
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
    static const QColor lineColor = QColor::fromRgbF(0.6470588f, 0.6470588f, 0.6470588f);
    static const QColor gradientFrom = QColor::fromRgbF(0.9882353f, 0.9882353f, 0.9882353f);
    static const QColor gradientTo = QColor::fromRgbF(0.8745098f, 0.8745098f, 0.8745098f);
    QPainter painter(this);
    const QRectF bounds = rect();
    const QRectF fill(bounds.x(), bounds.y() + 1, bounds.width(), bounds.height() - 2);
    QLinearGradient gradient(fill.topLeft(), fill.bottomLeft());
    gradient.setColorAt(0, gradientFrom);
    gradient.setColorAt(1, gradientTo);
    painter.fillRect(fill, gradient);
    painter.setPen(lineColor);
    painter.drawLine(QPointF(bounds.left(), bounds.top() + 0.5), QPointF(bounds.right() + 1, bounds.top() + 0.5));
    painter.drawLine(QPointF(bounds.left(), bounds.bottom() + 0.5), QPointF(bounds.right() + 1, bounds.bottom() + 0.5));
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF grip(bounds.center().x() - 2, bounds.center().y() - 2, 4, 4);
    QLinearGradient gripGradient(grip.topLeft(), grip.bottomRight());
    gripGradient.setColorAt(0, Qt::black);
    gripGradient.setColorAt(1, Qt::white);
    painter.setBrush(gripGradient);
    painter.drawEllipse(grip);
}

void SelectionViewSplitViewHandle::mouseReleaseEvent(QMouseEvent* event)
{
    QSplitterHandle::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton)
        Q_EMIT m_splitView->didFinishResizing();
}
