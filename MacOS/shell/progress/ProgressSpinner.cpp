#include "ProgressIndicator.h"

#include <QPainter>
#include <QPen>

#include <cmath>
#include <numbers>

ProgressIndicator::Spinner ProgressIndicator::spinnerGeometry(bool spinning, double value, const QRectF& frame, bool flipped)
{
    const double sign = flipped ? 1.0 : -1.0;
    const long phase = std::lround(value / 0.08333333333333333);
    const float size = float(std::min(frame.width(), frame.height()));
    const QPointF centre(frame.x() + size / 2.0, frame.y() + frame.height() / 2.0);
    const bool large = size >= 32;

    Spinner spinner;
    spinner.innerRadius = (large ? 0.23 : 0.27) * size;
    spinner.outerRadius = (large ? 0.38 : 0.48) * size;
    spinner.lineWidth = 0.08 * size;

    const double degrees = std::numbers::pi / 180.0;
    double angle = (spinning ? 270.0 + 30.0 * double(phase) : 270.0) * sign * degrees;
    for (size_t i = 0; i < spinner.spokes.size(); ++i) {
        const QPointF direction(std::cos(angle), std::sin(angle));
        spinner.spokes[i].line = QLineF(centre + spinner.innerRadius * direction, centre + spinner.outerRadius * direction);
        spinner.spokes[i].opacity = float(1.0 - 0.25 * std::sqrt(double(i)));
        angle -= 30.0 * sign * degrees;
    }
    return spinner;
}

void ProgressIndicator::drawWithSpinning(QPainter& painter, bool spinning, double value, const QRectF& frame, float white)
{
    const Spinner spinner = spinnerGeometry(spinning, value, frame, true);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    for (const Spoke& spoke : spinner.spokes) {
        QColor colour = QColor::fromRgbF(white, white, white);
        colour.setAlphaF(std::max(0.0f, spoke.opacity));
        QPen pen(colour, spinner.lineWidth);
        pen.setCapStyle(Qt::RoundCap);
        painter.setPen(pen);
        painter.drawLine(spoke.line);
    }
    painter.restore();
}
