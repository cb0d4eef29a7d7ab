#pragma once

#include <QPointF>

namespace appkit {

// How an animation's progress is paced: a cubic Bézier curve from (0, 0) to (1, 1) through two
// control points, read as progress over time.
class TimingFunction {
public:
    // Linear.
    TimingFunction() = default;
    TimingFunction(const QPointF& firstControlPoint, const QPointF& secondControlPoint);

    static TimingFunction linear() { return {}; }
    static TimingFunction easeIn() { return {{0.42, 0}, {1, 1}}; }
    static TimingFunction easeOut() { return {{0, 0}, {0.58, 1}}; }
    static TimingFunction easeInEaseOut() { return {{0.42, 0}, {0.58, 1}}; }
    // The pace of implicit animations.
    static TimingFunction standard() { return {{0.25, 0.1}, {0.25, 1}}; }

    QPointF firstControlPoint() const { return m_first; }
    QPointF secondControlPoint() const { return m_second; }

    // The progress at the fraction of time t in [0, 1].
    double valueAt(double t) const;

    friend bool operator==(const TimingFunction&, const TimingFunction&) = default;

private:
    QPointF m_first{0, 0};
    QPointF m_second{1, 1};
};

} // namespace appkit
