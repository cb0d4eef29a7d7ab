#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

// The divider of the sidebar's and the search page's split views: a grey gradient between two
// lines, with a small round grip in the middle.
namespace SplitDividerDrawing {

QColor lineColor();
QColor gradientFromColor();
QColor gradientToColor();

// Draws the divider over the whole rectangle.
void draw(QPainter& painter, const QRectF& rect);

} // namespace SplitDividerDrawing
