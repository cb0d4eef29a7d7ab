#include "Gradient.h"
#include "GradientRamp.h"
#include "RasterPicture.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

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
    if (std::optional<RasterPicture> picture = RasterPicture::forArea(painter, rect)) {
        fillPixels(*picture, rect, angle);
        picture->drawInto(painter);
        return;
    }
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

void Gradient::fillPixels(RasterPicture& picture, const QRectF& rect, double angle) const
{
    const QRect pixels = picture.pixels();
    if (pixels.isEmpty())
        return;
    const GradientRamp ramp(m_stops);
    const QRectF edges = picture.toPixels().mapRect(rect.normalized());
    // The location runs linearly over the pixels' centres: so much at the first, so much more per
    // pixel to the right and per pixel down.
    // Plain names: the lambda below may not capture a structured binding in every compiler.
    const auto ends = axis(rect, angle);
    const QPointF start = ends.first;
    const QPointF along = ends.second - start;
    const double length = QPointF::dotProduct(along, along);
    const auto locationAt = [&](double x, double y) {
        return length > 0 ? QPointF::dotProduct(picture.toPainter().map(QPointF(x, y)) - start, along) / length : 0.0;
    };
    const double first = locationAt(pixels.left() + 0.5, pixels.top() + 0.5);
    const double perColumn = locationAt(pixels.left() + 1.5, pixels.top() + 0.5) - first;
    const double perRow = locationAt(pixels.left() + 0.5, pixels.top() + 1.5) - first;
    // Along an axis the colours of one row or one column serve them all.
    const bool sameAlongRows = std::abs(perColumn) < 1e-12;
    const bool sameDownColumns = std::abs(perRow) < 1e-12;
    std::vector<QRgb> columnColours;
    if (sameDownColumns) {
        columnColours.resize(size_t(pixels.width()));
        for (int i = 0; i < pixels.width(); ++i)
            columnColours[size_t(i)] = ramp.at(first + perColumn * i);
    }
    std::vector<double> columnCovers(size_t(pixels.width()));
    for (int i = 0; i < pixels.width(); ++i)
        columnCovers[size_t(i)] = rasterpixels::overlap(pixels.left() + i, edges.left(), edges.right());
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        const double rowCover = rasterpixels::overlap(y, edges.top(), edges.bottom());
        const double rowStart = first + perRow * (y - pixels.top());
        const QRgb rowColour = sameAlongRows ? ramp.at(rowStart) : 0;
        QRgb* row = picture.row(y);
        for (int i = 0; i < pixels.width(); ++i) {
            const QRgb colour = sameAlongRows ? rowColour : sameDownColumns ? columnColours[size_t(i)] : ramp.at(rowStart + perColumn * i);
            rasterpixels::over(row[i], rasterpixels::covered(colour, rowCover * columnCovers[size_t(i)]));
        }
    }
}

} // namespace appkit
