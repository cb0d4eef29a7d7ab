#include "PiePieceLayer.h"
#include "PieWedgePixels.h"

#include "Core/additions/GeometryUtilities.h"
#include "platform/appkit/GradientRamp.h"
#include "platform/appkit/RasterPicture.h"

#include <QPainter>
#include <QRadialGradient>

#include <cmath>
#include <numbers>

namespace {

QColor blended(const QColor& colour, const QColor& towards, double fraction)
{
    return QColor::fromRgbF(float(colour.redF() + (towards.redF() - colour.redF()) * fraction),
                            float(colour.greenF() + (towards.greenF() - colour.greenF()) * fraction),
                            float(colour.blueF() + (towards.blueF() - colour.blueF()) * fraction), colour.alphaF());
}

} // namespace

PiePieceLayer::PiePieceLayer(QObject* parent) : appkit::Layer(parent)
{
    setNeedsDisplayOnBoundsChange(true);
    setNeedsDisplay();
}

void PiePieceLayer::setColor(const QColor& colour)
{
    m_color = colour;
    setNeedsDisplay();
}

void PiePieceLayer::setStartAngle(float degrees)
{
    m_startAngle = degrees;
    setNeedsDisplay();
}

void PiePieceLayer::setStopAngle(float degrees)
{
    m_stopAngle = degrees;
    setNeedsDisplay();
}

void PiePieceLayer::setCenter(const QPointF& center)
{
    m_center = center;
    setNeedsDisplay();
}

void PiePieceLayer::setRadius(float radius)
{
    m_radius = radius;
    setNeedsDisplay();
}

QPointF PiePieceLayer::pointOnCircle(double degrees) const
{
    return GeometryUtilities::rotatePoint(QPointF(m_center.x() + m_radius, m_center.y()), m_center, degrees);
}

void PiePieceLayer::calculateAndSetRequiredLayerFrame()
{
    QList<QPointF> points{pointOnCircle(m_stopAngle), pointOnCircle(m_startAngle), m_center};
    for (double k = std::floor(m_startAngle / 90.0 - 1) * 90; k <= m_stopAngle; k += 90) {
        if (k >= m_startAngle)
            points.append(pointOnCircle(k));
    }
    setFrame(GeometryUtilities::boundsOfPoints(points));
}

QPainterPath PiePieceLayer::pathForPie() const
{
    const QPointF origin = frame().topLeft();
    const QPointF center = m_center - origin;
    QPainterPath path(center);
    // Straight steps of at most two degrees follow the arc closely at any radius drawn here.
    const double sweep = double(m_stopAngle) - double(m_startAngle);
    const int steps = std::max(1, int(std::ceil(std::abs(sweep) / 2)));
    for (int step = 0; step <= steps; ++step) {
        const double radians = (double(m_startAngle) + sweep * step / steps) * std::numbers::pi / 180;
        path.lineTo(center.x() + m_radius * std::cos(radians), center.y() + m_radius * std::sin(radians));
    }
    path.closeSubpath();
    return path;
}

QGradientStops PiePieceLayer::gradientStops() const
{
    return {{0, blended(m_color, Qt::white, 0.25)}, {0.95, m_color}, {1, blended(m_color, Qt::black, 0.5)}};
}

void PiePieceLayer::drawInContext(QPainter& painter)
{
    if (m_radius <= 0 || m_stopAngle <= m_startAngle)
        return;
    const QPointF center = m_center - frame().topLeft();
    if (std::optional<appkit::RasterPicture> picture = appkit::RasterPicture::forArea(painter, bounds())) {
        const PieWedgePixels wedge{center, m_radius, m_startAngle, m_stopAngle};
        wedge.fill(*picture, appkit::GradientTable(appkit::GradientRamp(gradientStops())));
        picture->drawInto(painter);
        return;
    }
    QRadialGradient gradient(center, m_radius);
    gradient.setStops(gradientStops());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawPath(pathForPie());
    painter.restore();
}
