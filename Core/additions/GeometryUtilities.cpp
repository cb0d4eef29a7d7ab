#include "GeometryUtilities.h"

#include "Core/logging/LoggingAdditions.h"

QPointF GeometryUtilities::nearestPointInArray(const QList<QPointF>& points, QPointF point)
{
    if (const std::optional<QPointF> nearest = nearestPoint(points, point))
        return *nearest;
    ClassLogger(QStringLiteral("GeometryUtilities")).log(QStringLiteral("No Points for distance measuring specified!"));
    return {0.0, 0.0};
}
