#include "SplitDividerDrawing.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace SplitDividerDrawing {

QColor lineColor()
{
    return QColor::fromRgbF(165 / 255.0f, 165 / 255.0f, 165 / 255.0f);
}

QColor gradientFromColor()
{
    return QColor::fromRgbF(252 / 255.0f, 252 / 255.0f, 252 / 255.0f);
}

QColor gradientToColor()
{
    return QColor::fromRgbF(223 / 255.0f, 223 / 255.0f, 223 / 255.0f);
}

void draw(QPainter& painter, const QRectF& r)
{
    painter.save();
    QLinearGradient gradient(r.topLeft(), r.bottomLeft());
    gradient.setColorAt(0, gradientFromColor());
    gradient.setColorAt(1, gradientToColor());
    painter.fillRect(r.adjusted(0, 1, 0, -1), gradient);
    painter.setPen(QPen(lineColor(), 1));
    painter.drawLine(QPointF(r.left(), r.top() + 0.5), QPointF(r.right(), r.top() + 0.5));
    painter.drawLine(QPointF(r.left(), r.bottom() - 0.5), QPointF(r.right(), r.bottom() - 0.5));

    painter.setRenderHint(QPainter::Antialiasing, true);
    const QRectF grip(r.center().x() - 2, r.center().y() - 2, 4, 4);
    // Black at the lower left to white at the upper right.
    QLinearGradient gripGradient(grip.bottomLeft(), grip.topRight());
    gripGradient.setColorAt(0, Qt::black);
    gripGradient.setColorAt(1, Qt::white);
    QPainterPath circle;
    circle.addEllipse(grip);
    painter.fillPath(circle, gripGradient);
    painter.strokePath(circle, QPen(lineColor(), 1));
    painter.restore();
}

} // namespace SplitDividerDrawing
