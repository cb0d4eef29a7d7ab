#include "TimingFunction.h"

#include <algorithm>
#include <cmath>

namespace appkit {
namespace {

// One coordinate of the curve at parameter s, its ends being 0 and 1.
double bezier(double s, double p1, double p2)
{
    const double r = 1 - s;
    return 3 * r * r * s * p1 + 3 * r * s * s * p2 + s * s * s;
}

double bezierSlope(double s, double p1, double p2)
{
    const double r = 1 - s;
    return 3 * r * r * p1 + 6 * r * s * (p2 - p1) + 3 * s * s * (1 - p2);
}

} // namespace

TimingFunction::TimingFunction(const QPointF& firstControlPoint, const QPointF& secondControlPoint)
    : m_first(std::clamp(firstControlPoint.x(), 0.0, 1.0), firstControlPoint.y())
    , m_second(std::clamp(secondControlPoint.x(), 0.0, 1.0), secondControlPoint.y())
{
}

double TimingFunction::valueAt(double t) const
{
    t = std::clamp(t, 0.0, 1.0);
    if (m_first == QPointF(0, 0) && m_second == QPointF(1, 1))
        return t;
    // The curve's x grows with s, so s is found from x by Newton steps, and by halving where
    // the slope is too flat for them.
    double s = t;
    for (int step = 0; step < 8; ++step) {
        const double error = bezier(s, m_first.x(), m_second.x()) - t;
        const double slope = bezierSlope(s, m_first.x(), m_second.x());
        if (std::abs(error) < 1e-9)
            return bezier(s, m_first.y(), m_second.y());
        if (std::abs(slope) < 1e-6)
            break;
        s = std::clamp(s - error / slope, 0.0, 1.0);
    }
    double low = 0;
    double high = 1;
    s = t;
    for (int step = 0; step < 60; ++step) {
        const double x = bezier(s, m_first.x(), m_second.x());
        if (std::abs(x - t) < 1e-9)
            break;
        (x < t ? low : high) = s;
        s = (low + high) / 2;
    }
    return bezier(s, m_first.y(), m_second.y());
}

} // namespace appkit
