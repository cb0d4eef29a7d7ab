#include "SegmentedButtonView.h"

#include "platform/appkit/InterfaceImages.h"

#include <QAbstractButton>
#include <QPainter>

void SegmentedButtonViewCell::awakeFromNib()
{
    m_image = appkit::InterfaceImages::named("SegmentedCellBackground");
}

void SegmentedButtonViewCell::drawSegment(QPainter& painter, const QRectF& frame) const
{
    painter.fillRect(frame, Qt::green);
    painter.drawImage(frame, m_image);
    painter.setPen(QPen(Qt::red, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(frame);
}

SegmentedButtonView::SegmentedButtonView(QWidget* parent)
    : appkit::SegmentedControl(parent)
{
    m_cell.awakeFromNib();
}

void SegmentedButtonView::paintEvent(QPaintEvent*)
{
    // The segments' buttons draw themselves on top of what is drawn here.
    QPainter painter(this);
    for (const QAbstractButton* segment : findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly))
        m_cell.drawSegment(painter, segment->geometry());
}
