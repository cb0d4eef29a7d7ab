#include "LayoutOnResizeView.h"

LayoutOnResizeView::LayoutOnResizeView(std::function<void()> layout, QWidget* parent)
    : QWidget(parent)
    , m_layout(std::move(layout))
{
}

void LayoutOnResizeView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_layout)
        m_layout();
}
