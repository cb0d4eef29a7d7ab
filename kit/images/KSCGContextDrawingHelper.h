#pragma once

#include <QColor>
#include <QList>
#include <QPointF>

#include <optional>

class QPainter;

// Gradients: linear along two points, radial between two circles, and the glossy band of one
// colour. Unless told to extend them, the first and last colours stop at the start and the end.
class KSCGContextDrawingHelper {
public:
    KSCGContextDrawingHelper() = delete;

    // The colours at the locations (0 to 1); nothing is drawn, and a line is logged, when the
    // two lists differ in length.
    static void drawGradientFromPoint(QPainter& painter, QPointF start, QPointF end, const QList<QColor>& colors,
        const QList<double>& locations, bool drawsBeforeStartPoint = false, bool drawsAfterEndPoint = false);
    static void drawGradientFromPoint(QPainter& painter, QPointF start, QPointF end, const QColor& startColor, const QColor& endColor);

    // From the start circle to the end circle.
    static void drawRadialGradientFromCenterPoint(QPainter& painter, QPointF startCenter, QPointF endCenter, double startRadius,
        double endRadius, const QList<QColor>& colors, const QList<double>& locations, bool drawsBeforeStartPoint = false,
        bool drawsAfterEndPoint = false);
    static void drawRadialGradientFromCenterPoint(QPainter& painter, QPointF startCenter, QPointF endCenter, double startRadius,
        double endRadius, const QColor& startColor, const QColor& endColor);

    // GlossyGradient: a band of the colour that brightens toward its middle, steps darker
    // there and ends brightest. The white-point flag keeps the blue of the end lower.
    static void drawGlossyGradientFromPoint(QPainter& painter, QPointF start, QPointF end, const QColor& color, double glossyStrength,
        bool adjustWhitepoint = true);
    // The band's four colours at 0, 0.499, 0.501 and 1; nothing for a colour that cannot be read.
    static std::optional<QList<QColor>> glossyGradientColors(const QColor& color, double glossyStrength, bool adjustWhitepoint);
    static inline const QList<double> glossyGradientLocations {0.0, 0.499, 0.501, 1.0};
};
