// The keyboard and the mouse in a ListView: moving the selection and dragging items.
#include "ListView.h"

#include "platform/appkit/FrameWatcher.h"

#include <QEasingCurve>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QVariantAnimation>

#include <cmath>
#include <numeric>

void ListView::keyPressEvent(QKeyEvent* event)
{
    const qint64 count = m_viewControllers.size();
    switch (event->key()) {
    case Qt::Key_Up:
        if (m_selectedIndex == 0)
            event->ignore();
        else if (count > 0)
            changeSelectedIndex(isItemIndex(m_selectedIndex) ? m_selectedIndex - 1 : 0);
        break;
    case Qt::Key_Down:
        if (m_selectedIndex == count - 1)
            event->ignore();
        else if (count > 0)
            changeSelectedIndex(isItemIndex(m_selectedIndex) ? m_selectedIndex + 1 : count - 1);
        break;
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // These close sheets and press default buttons before an item's keys are looked at.
        event->ignore();
        return;
    default:
        // Other keys stop here.
        break;
    }
    scrollToView(m_selectedIndex);
}

void ListView::mousePressEvent(QMouseEvent* event)
{
    if (!isFirstResponder() && acceptsFirstResponder())
        setFocus(Qt::MouseFocusReason);
    const QPointF point = event->position();
    qint64 hit = notFound;
    for (qsizetype i = 0; i < m_viewControllers.size() && hit == notFound; ++i) {
        if (QRectF(m_viewControllers.at(i)->view()->geometry()).contains(point))
            hit = i;
    }
    changeSelectedIndex(hit);
    m_lastMouseDownOrDragPoint = point;
    event->accept();
}

void ListView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_allowReordering)
        return;
    const QPointF point = event->position();
    if (m_draggingIndex == notFound) {
        if (std::abs(float(point.y() - m_lastMouseDownOrDragPoint.y())) <= float(dragThreshold) || !isItemIndex(m_selectedIndex))
            return;
        startDrag();
    }
    dragStep(point);
}

void ListView::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_draggingIndex != notFound)
        drop();
    event->accept();
}

void ListView::startDrag()
{
    m_observingItemFrames = false;
    m_draggingIndex = m_selectedIndex;
    m_draggingTargetIndex = m_selectedIndex;
    m_originalFramesBeforeDragging.clear();
    for (appkit::ViewController* controller : std::as_const(m_viewControllers))
        m_originalFramesBeforeDragging.append(controller->view()->geometry());
    m_draggingTargetIndexArray.resize(m_viewControllers.size());
    std::iota(m_draggingTargetIndexArray.begin(), m_draggingTargetIndexArray.end(), 0);
}

void ListView::dragStep(const QPointF& point)
{
    QWidget* dragged = itemView(m_draggingIndex);
    const int dy = int(std::lround(float(point.y() - m_lastMouseDownOrDragPoint.y())));
    appkit::setFrame(dragged, dragged->geometry().translated(0, dy));
    scrollToView(m_draggingIndex);
    findDragTarget(point);
    m_lastMouseDownOrDragPoint = point;
}

void ListView::findDragTarget(const QPointF& point)
{
    const double halfPadding = m_itemPadding / 2.0;
    qint64 slot = notFound;
    for (const qsizetype entry : std::as_const(m_draggingTargetIndexArray)) {
        const QRectF frame = QRectF(m_originalFramesBeforeDragging.at(entry)).adjusted(0, -halfPadding, 0, halfPadding);
        if (frame.contains(QPointF(1, point.y()))) {
            slot = entry;
            break;
        }
    }
    if (slot == notFound)
        slot = point.y() < 0 ? 0 : m_viewControllers.size() - 1;
    if (slot == m_draggingTargetIndex)
        return;
    m_draggingTargetIndexArray.resize(m_viewControllers.size());
    std::iota(m_draggingTargetIndexArray.begin(), m_draggingTargetIndexArray.end(), 0);
    m_draggingTargetIndexArray.removeAll(m_draggingIndex);
    m_draggingTargetIndexArray.insert(slot, m_draggingIndex);
    float y = 0;
    for (const qsizetype index : std::as_const(m_draggingTargetIndexArray)) {
        QWidget* view = itemView(index);
        const QRect current = view->geometry();
        if (index != m_draggingIndex) {
            const QRect target(current.x(), int(std::lround(y)), current.width(), current.height());
            if (target != current)
                slideView(view, target);
            else
                m_viewAnimations.remove(view);
        }
        y += float(current.height()) + m_itemPadding;
    }
    m_draggingTargetIndex = slot;
}

void ListView::slideView(QWidget* view, const QRect& frame)
{
    if (QPointer<QVariantAnimation> running = m_viewAnimations.take(view)) {
        // Stopped where it is now rather than where it was heading.
        const QRect reached = view->geometry();
        running->stop();
        appkit::setFrame(view, reached);
    }
    auto* animation = new QVariantAnimation(this);
    animation->setStartValue(view->geometry());
    animation->setEndValue(frame);
    animation->setDuration(slideDuration);
    animation->setEasingCurve(QEasingCurve::InOutQuad);
    connect(animation, &QVariantAnimation::valueChanged, view, [view](const QVariant& value) { appkit::setFrame(view, value.toRect()); });
    m_viewAnimations.insert(view, animation);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void ListView::drop()
{
    for (const QPointer<QVariantAnimation>& animation : std::as_const(m_viewAnimations)) {
        if (animation)
            animation->stop();
    }
    m_viewAnimations.clear();
    for (qsizetype i = 0; i < m_viewControllers.size() && i < m_originalFramesBeforeDragging.size(); ++i)
        appkit::setFrame(m_viewControllers.at(i)->view(), m_originalFramesBeforeDragging.at(i));
    m_originalFramesBeforeDragging.clear();
    m_observingItemFrames = true;
    const qint64 from = std::exchange(m_draggingIndex, notFound);
    if (m_draggingTargetIndex != from) {
        if (ListViewDelegate* delegate = delegateInterface())
            delegate->reorderViewFromIndex(from, m_draggingTargetIndex);
    }
}
