#include "KSCGContextDrawingHelper.h"

#include "kit/KitLog.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace {

// Far enough to cover any drawing surface on the sides of a gradient.
constexpr double unbounded = 1.0e5;

bool countsAgree(const QList<QColor>& colors, const QList<double>& locations)
{
    if (colors.size() == locations.size())
        return true;
    qCWarning(lcKit, "Different Count of Colors and Locations passed to gradient");
    return false;
}

QGradientStops stopsOf(const QList<QColor>& colors, const QList<double>& locations)
{
    QGradientStops stops;
    for (qsizetype index = 0; index < colors.size(); ++index)
        stops.append({std::clamp(locations.at(index), 0.0, 1.0), colors.at(index).toRgb()});
    return stops;
}

QColor clampedColor(double red, double green, double blue, double alpha)
{
    const auto unit = [](double value) { return float(std::clamp(value, 0.0, 1.0)); };
    return QColor::fromRgbF(unit(red), unit(green), unit(blue), unit(alpha));
}

} // namespace

void KSCGContextDrawingHelper::drawGradientFromPoint(QPainter& painter, QPointF start, QPointF end, const QList<QColor>& colors,
    const QList<double>& locations, bool drawsBeforeStartPoint, bool drawsAfterEndPoint)
{
    if (!countsAgree(colors, locations) || colors.isEmpty())
        return;
    const QPointF along = end - start;
    const double length = std::hypot(along.x(), along.y());
    if (length == 0.0)
        return;
    // Drawn in a frame where the gradient runs along x from 0 to its length.
    QLinearGradient gradient(QPointF(0.0, 0.0), QPointF(length, 0.0));
    gradient.setStops(stopsOf(colors, locations));
    painter.save();
    painter.translate(start);
    painter.rotate(std::atan2(along.y(), along.x()) * 180.0 / M_PI);
    const double from = drawsBeforeStartPoint ? -unbounded : 0.0;
    const double to = drawsAfterEndPoint ? unbounded : length;
    painter.fillRect(QRectF(from, -unbounded, to - from, 2.0 * unbounded), gradient);
    painter.restore();
}

void KSCGContextDrawingHelper::drawGradientFromPoint(QPainter& painter, QPointF start, QPointF end, const QColor& startColor,
    const QColor& endColor)
{
    drawGradientFromPoint(painter, start, end, {startColor, endColor}, {0.0, 1.0});
}

void KSCGContextDrawingHelper::drawRadialGradientFromCenterPoint(QPainter& painter, QPointF startCenter, QPointF endCenter,
    double startRadius, double endRadius, const QList<QColor>& colors, const QList<double>& locations, bool drawsBeforeStartPoint,
    bool drawsAfterEndPoint)
{
    if (!countsAgree(colors, locations) || colors.isEmpty())
        return;
    QRadialGradient gradient(endCenter, endRadius, startCenter, startRadius);
    gradient.setStops(stopsOf(colors, locations));
    QPainterPath area;
    if (drawsAfterEndPoint)
        area.addRect(QRectF(-unbounded, -unbounded, 2.0 * unbounded, 2.0 * unbounded));
    else
        area.addEllipse(endCenter, endRadius, endRadius);
    if (!drawsBeforeStartPoint && startRadius > 0.0) {
        QPainterPath inner;
        inner.addEllipse(startCenter, startRadius, startRadius);
        area = area.subtracted(inner);
    }
    painter.fillPath(area, gradient);
}

void KSCGContextDrawingHelper::drawRadialGradientFromCenterPoint(QPainter& painter, QPointF startCenter, QPointF endCenter,
    double startRadius, double endRadius, const QColor& startColor, const QColor& endColor)
{
    drawRadialGradientFromCenterPoint(painter, startCenter, endCenter, startRadius, endRadius, {startColor, endColor}, {0.0, 1.0});
}

std::optional<QList<QColor>> KSCGContextDrawingHelper::glossyGradientColors(const QColor& color, double glossyStrength, bool adjustWhitepoint)
{
    if (!color.isValid())
        return std::nullopt;
    const QColor base = color.toRgb();
    const double red = base.redF();
    const double green = base.greenF();
    const double blue = base.blueF();
    const double alpha = base.alphaF();
    const double s = glossyStrength;
    return QList<QColor> {
        clampedColor(red + 0.1 * s, green + 0.1 * s, blue + 0.1 * s, alpha),
        clampedColor(red + 0.05 * s, green + 0.05 * s, blue + 0.05 * s, alpha),
        clampedColor(red - 0.05 * s, green - 0.05 * s, blue - 0.05 * s, alpha),
        clampedColor(red + 0.25 * s, green + 0.25 * s, blue + (adjustWhitepoint ? 0.1 : 0.25) * s, alpha),
    };
}

void KSCGContextDrawingHelper::drawGlossyGradientFromPoint(QPainter& painter, QPointF start, QPointF end, const QColor& color,
    double glossyStrength, bool adjustWhitepoint)
{
    if (const auto colors = glossyGradientColors(color, glossyStrength, adjustWhitepoint))
        drawGradientFromPoint(painter, start, end, *colors, glossyGradientLocations);
}
