#pragma once

#include <QColor>
#include <QPainterPath>
#include <QRectF>

class QPainter;

// What the scroll bar's handle and buttons draw alike.
namespace scrollbardrawing {

// The light grey of outlines and arrows.
QColor lightGray();
// Fills the shape, then lightens its upper 40 % with a rounded rectangle of the bounds shifted up
// by 0.6 of the height, clipped to the shape; then strokes the outline.
void drawGlossyShape(QPainter& painter, const QPainterPath& shape, const QColor& fill, const QRectF& bounds, const QPainterPath& outline);
// A rounded rectangle whose ends are half circles.
QPainterPath capsule(const QRectF& rect);
// An arc around the centre, in a painter whose y axis points up: angles in degrees counted
// counterclockwise from the positive x axis, the sweep positive counterclockwise.
void appendArc(QPainterPath& path, const QPointF& centre, double radius, double startDegrees, double sweepDegrees);

} // namespace scrollbardrawing
