#pragma once

#include <QFlags>
#include <QRect>

class QWidget;

namespace appkit {

// How a subview follows its superview's size when the superview resizes its subviews: the
// flexible parts of each axis share the change. A subview without flexible parts keeps its
// distance to the superview's top left corner.
enum class Autoresizing {
    None = 0,
    FlexibleLeftMargin = 1,
    FlexibleWidth = 2,
    FlexibleRightMargin = 4,
    FlexibleTopMargin = 8,
    FlexibleHeight = 16,
    FlexibleBottomMargin = 32,
};
Q_DECLARE_FLAGS(AutoresizingMask, Autoresizing)

void setAutoresizingMask(QWidget* view, AutoresizingMask mask);
AutoresizingMask autoresizingMask(const QWidget* view);

// Turns on (or off) the resizing of the view's subviews by their masks when its size changes.
void setAutoresizesSubviews(QWidget* view, bool autoresizes);
bool autoresizesSubviews(const QWidget* view);

// The frame a subview gets when its superview's size changes from oldSize to newSize.
QRect autoresizedFrame(const QRect& frame, AutoresizingMask mask, const QSize& oldSize, const QSize& newSize);
// The same in fractional points. The "top" flags name the margin at the low y edge.
QRectF autoresizedFrame(const QRectF& frame, AutoresizingMask mask, const QSizeF& oldSize, const QSizeF& newSize);

} // namespace appkit

Q_DECLARE_OPERATORS_FOR_FLAGS(appkit::AutoresizingMask)
