#include "WheelPassingScrollView.h"

#include "platform/appkit/WheelForwarding.h"

#include <QWheelEvent>

WheelPassingScrollView::WheelPassingScrollView(QWidget* parent)
    : QScrollArea(parent)
{
}

void WheelPassingScrollView::wheelEvent(QWheelEvent* event)
{
    if (m_preventScrolling)
        appkit::passWheelToEnclosingScrollArea(this, event);
    event->accept();
}
