#include "Gradient.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace appkit {

Gradient::Gradient(const QColor& start, const QColor& end)
    : m_stops{{0.0, start}, {1.0, end}}
{
}

Gradient::Gradient(QGradientStops stops)
    : m_stops(std::move(stops))
{
    for (QGradientStop& stop : m_stops)
        stop.first = std::clamp(stop.first, 0.0, 1.0);
    std::stable_sort(m_stops.begin(), m_stops.end(), [](const QGradientStop& a, const QGradientStop& b) { return a.first < b.first; });
}

std::pair<QPointF, QPointF> Gradient::axis(const QRectF& rect, double angle)
{
    const double radians = angle * std::numbers::pi / 180.0;
    const QPointF direction(std::cos(radians), std::sin(radians));
    // Half the rectangle's extent along the direction: the corners farthest out lie on the
    // lines through the start and the end that stand square to it.
    const double reach = rect.width() / 2 * std::abs(direction.x()) + rect.height() / 2 * std::abs(direction.y());
    const QPointF centre = rect.center();
    return {centre - direction * reach, centre + direction * reach};
}

void Gradient::drawInRect(QPainter& painter, const QRectF& rect, double angle) const
{
    QPainterPath path;
    path.addRect(rect);
    drawInPath(painter, path, angle);
}

void Gradient::drawInPath(QPainter& painter, const QPainterPath& path, double angle) const
{
    const auto [start, end] = axis(path.boundingRect(), angle);
    QLinearGradient gradient(start, end);
    gradient.setStops(m_stops);
    painter.fillPath(path, gradient);
}

} // namespace appkit
