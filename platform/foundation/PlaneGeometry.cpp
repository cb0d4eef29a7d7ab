#include "PlaneGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace foundation {
namespace {

constexpr float largestFloat = std::numeric_limits<float>::max();
constexpr double boundsStartMaximum = -10000.0;
constexpr float smallestRun = 1e-6f;

} // namespace

float PlaneGeometry::dotProductWithPoint(QPointF a, QPointF b)
{
    return float(a.x() * b.x() + a.y() * b.y());
}

QPointF PlaneGeometry::addVector(QPointF a, QPointF b)
{
    return {a.x() + b.x(), a.y() + b.y()};
}

QPointF PlaneGeometry::multipyVector(QPointF a, QPointF b)
{
    return {a.x() * b.x(), a.y() * b.y()};
}

QPointF PlaneGeometry::scaleVector(QPointF vector, float factor)
{
    return {vector.x() * factor, vector.y() * factor};
}

QPointF PlaneGeometry::flipBy90Degrees(QPointF vector)
{
    return {vector.y(), -vector.x()};
}

float PlaneGeometry::length(QPointF vector)
{
    if (vector.x() == 0.0 && vector.y() == 0.0)
        return 0.0f;
    return std::sqrt(float(vector.x() * vector.x() + vector.y() * vector.y()));
}

QPointF PlaneGeometry::normalize(QPointF vector)
{
    const float vectorLength = length(vector);
    if (vectorLength == 0.0f)
        return {0.0, 0.0};
    return {vector.x() / vectorLength, vector.y() / vectorLength};
}

float PlaneGeometry::distanceOfPointToPoint(QPointF a, QPointF b)
{
    const float dx = float(b.x() - a.x());
    const float dy = float(b.y() - a.y());
    return std::sqrt(dx * dx + dy * dy);
}

float PlaneGeometry::distanceOfPointToLineOrigin(QPointF point, QPointF origin, QPointF destination)
{
    const float dx = float(destination.x() - origin.x());
    const float dy = float(destination.y() - origin.y());
    if (dx == 0.0f && dy == 0.0f)
        return largestFloat;
    const float t = float((dx * (point.x() - origin.x()) + dy * (point.y() - origin.y())) / (dx * dx + dy * dy));
    QPointF nearest;
    if (t < 0.0f)
        nearest = origin;
    else if (t > 1.0f)
        nearest = destination;
    else
        nearest = QPointF(float(origin.x() + dx * t), float(origin.y() + dy * t));
    const float offsetX = float(point.x() - nearest.x());
    const float offsetY = float(point.y() - nearest.y());
    return std::sqrt(offsetX * offsetX + offsetY * offsetY);
}

QPointF PlaneGeometry::intersectLineStartPoint(QPointF p1, QPointF p2, QPointF p3, QPointF p4)
{
    const float denominator = float((p4.y() - p3.y()) * (p2.x() - p1.x()) - (p4.x() - p3.x()) * (p2.y() - p1.y()));
    if (denominator == 0.0f)
        return {0.0, 0.0};
    const float u = float(((p4.x() - p3.x()) * (p1.y() - p3.y()) - (p4.y() - p3.y()) * (p1.x() - p3.x())) / denominator);
    if (u < 0.0f || u > 1.0f)
        return {0.0, 0.0};
    const float v = float(((p2.x() - p1.x()) * (p1.y() - p3.y()) - (p2.y() - p1.y()) * (p1.x() - p3.x())) / denominator);
    if (v < 0.0f || v > 1.0f)
        return {0.0, 0.0};
    return {p1.x() + u * (p2.x() - p1.x()), p1.y() + u * (p2.y() - p1.y())};
}

QPointF PlaneGeometry::rotatePoint(QPointF point, QPointF centre, double degrees)
{
    const double radians = degrees / 360.0 * 2.0 * std::numbers::pi;
    const double dx = point.x() - centre.x();
    const double dy = point.y() - centre.y();
    return {centre.x() + dx * std::cos(radians) - dy * std::sin(radians),
        centre.y() + dx * std::sin(radians) + dy * std::cos(radians)};
}

float PlaneGeometry::angleOfRay(QPointF vector)
{
    if (vector.x() > 0.0)
        return float(std::atan(vector.y() / std::max(vector.x(), double(smallestRun))));
    const float angle = float(std::atan(vector.y() / std::min(vector.x(), -double(smallestRun))));
    return float(vector.y() < 0.0 ? angle - std::numbers::pi : angle + std::numbers::pi);
}

std::optional<QPointF> PlaneGeometry::nearestPoint(const QList<QPointF>& points, QPointF point)
{
    if (points.isEmpty())
        return std::nullopt;
    QPointF nearest = points.first();
    float nearestDistance = distanceOfPointToPoint(nearest, point);
    for (const QPointF& candidate : points) {
        const float distance = distanceOfPointToPoint(candidate, point);
        if (distance < nearestDistance) {
            nearest = candidate;
            nearestDistance = distance;
        }
    }
    return nearest;
}

QRectF PlaneGeometry::boundsOfPoints(const QList<QPointF>& points)
{
    double minimumX = largestFloat;
    double minimumY = largestFloat;
    double maximumX = boundsStartMaximum;
    double maximumY = boundsStartMaximum;
    for (const QPointF& point : points) {
        minimumX = std::min(minimumX, point.x());
        minimumY = std::min(minimumY, point.y());
        maximumX = std::max(maximumX, point.x());
        maximumY = std::max(maximumY, point.y());
    }
    return {minimumX, minimumY, maximumX - minimumX, maximumY - minimumY};
}

bool PlaneGeometry::pointInRect(QPointF point, QRectF rect)
{
    return point.x() >= rect.x() && point.x() < rect.x() + rect.width()
        && point.y() >= rect.y() && point.y() < rect.y() + rect.height();
}

QPointF PlaneGeometry::findNearestPointOnRectangle(QRectF rect, QPointF point)
{
    if (pointInRect(point, rect))
        return point;
    return {std::min(rect.x() + rect.width(), std::max(rect.x(), point.x())),
        std::min(rect.y() + rect.height(), std::max(rect.y(), point.y()))};
}

QRectF PlaneGeometry::roundRect(QRectF rect)
{
    const auto rounded = [](double value) { return double(std::round(float(value))); };
    return {rounded(rect.x()), rounded(rect.y()), rounded(rect.width()), rounded(rect.height())};
}

QRectF PlaneGeometry::scaleRect(QRectF rect, float factor)
{
    return {rect.x() * factor, rect.y() * factor, rect.width() * factor, rect.height() * factor};
}

QSizeF PlaneGeometry::proportionallyScaleSize(QSizeF size, QSizeF target)
{
    const float ratio = float(size.width() / size.height());
    const float targetRatio = float(target.width() / target.height());
    if (ratio > targetRatio)
        return {target.width(), target.width() / double(ratio)};
    return {double(ratio) * target.height(), target.height()};
}

QRectF PlaneGeometry::centerRect(QRectF rect, QRectF bounds)
{
    const float spareWidth = float(bounds.width() - rect.width());
    const float spareHeight = float(bounds.height() - rect.height());
    const double x = bounds.x() + rect.x() + (spareWidth > 0.0f ? spareWidth / 2.0f : 0.0f);
    const double y = bounds.y() + rect.y() + (spareHeight > 0.0f ? spareHeight / 2.0f : 0.0f);
    return {x, y, rect.width(), rect.height()};
}

QRectF PlaneGeometry::fittedRectInBounds(QRectF bounds, QSizeF size)
{
    double width = size.width();
    double height = size.height();
    float ratio = 0.0f;
    if (width > bounds.width()) {
        ratio = float(width / height);
        width = bounds.width();
        height = bounds.width() / double(ratio);
    } else if (height > bounds.height()) {
        ratio = float(width / height);
    }
    if (height > bounds.height()) {
        height = bounds.height();
        width = double(ratio) * bounds.height();
    }
    return centerRect(QRectF(0.0, 0.0, width, height), bounds);
}

QRectF PlaneGeometry::scaledRectInBounds(QRectF bounds, QSizeF size)
{
    return centerRect(QRectF(QPointF(0.0, 0.0), proportionallyScaleSize(size, bounds.size())), bounds);
}

} // namespace foundation
