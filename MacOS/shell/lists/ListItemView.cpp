#include "ListItemView.h"

#include "ListView.h"

#include <QPaintEvent>
#include <QPainter>

ListItemView::ListItemView(QWidget* parent)
    : QWidget(parent)
    , m_activeOverlayColor(palette().color(QPalette::Active, QPalette::Highlight))
    , m_inactiveOverlayColor(palette().color(QPalette::Disabled, QPalette::WindowText))
{
}

void ListItemView::paintEvent(QPaintEvent* event)
{
    if (!m_isSelected)
        return;
    QPainter painter(this);
    painter.fillRect(event->rect(), m_listView && m_listView->isFirstResponder() ? m_activeOverlayColor : m_inactiveOverlayColor);
}
