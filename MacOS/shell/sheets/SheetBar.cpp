#include "SheetBar.h"

#include <QPainter>

void SheetBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const double w = width();
    const double h = height();
    painter.setPen(QPen(QColor(0, 0, 0, 102), 1));
    painter.drawLine(QPointF(0, 0.5), QPointF(w, 0.5));
    painter.setPen(QPen(QColor(255, 255, 255, 153), 1));
    painter.drawLine(QPointF(0, 1.5), QPointF(w, 1.5));
    painter.fillRect(QRectF(0, 2, w, h - 2), QColor(0, 0, 0, 26));
}
