#include "LayerAnimation.h"

#include "LayerValues.h"

#include <algorithm>
#include <cmath>

namespace appkit {

AnimationDelegate::~AnimationDelegate() = default;

void AnimationDelegate::animationDidStart(const LayerAnimation&)
{
}

void AnimationDelegate::animationDidStop(const LayerAnimation&, bool)
{
}

LayerAnimation::~LayerAnimation() = default;

double LayerAnimation::endTime() const
{
    const double pass = m_duration * (m_autoreverses ? 2 : 1);
    return m_beginTime + pass * (m_repeatCount > 0 ? m_repeatCount : 1);
}

bool LayerAnimation::hasEnded(double time) const
{
    return time >= endTime();
}

std::optional<double> LayerAnimation::progressAt(double time) const
{
    const bool fillsBackwards = m_fillMode == FillMode::Backwards || m_fillMode == FillMode::Both;
    const bool fillsForwards = m_fillMode == FillMode::Forwards || m_fillMode == FillMode::Both;
    if (time < m_beginTime && !fillsBackwards)
        return std::nullopt;
    if (hasEnded(time) && !fillsForwards)
        return std::nullopt;
    if (m_duration <= 0)
        return 1.0;
    const double pass = m_duration * (m_autoreverses ? 2 : 1);
    const double active = std::clamp(time, m_beginTime, endTime()) - m_beginTime;
    double local = std::fmod(active, pass);
    // The very end of a whole number of passes shows the end of the last pass, not its start.
    if (local == 0 && active > 0)
        local = pass;
    if (local > m_duration)
        local = pass - local;
    const double fraction = local / m_duration;
    return m_timingFunction ? m_timingFunction->valueAt(fraction) : fraction;
}

std::optional<QVariant> LayerAnimation::valueAt(double time, const QVariant& underlying) const
{
    const std::optional<double> progress = progressAt(time);
    if (!progress)
        return std::nullopt;
    const QVariant value = valueAtProgress(*progress, underlying);
    return m_additive ? layervalues::add(underlying, value) : value;
}

BasicAnimation::BasicAnimation(const QString& keyPath)
{
    setKeyPath(keyPath);
}

std::unique_ptr<LayerAnimation> BasicAnimation::clone() const
{
    return std::make_unique<BasicAnimation>(*this);
}

QVariant BasicAnimation::valueAtProgress(double progress, const QVariant& underlying) const
{
    QVariant from = m_from;
    QVariant to = m_to;
    if (!from.isValid())
        from = (to.isValid() && m_by.isValid()) ? layervalues::subtract(to, m_by) : underlying;
    if (!to.isValid())
        to = m_by.isValid() ? layervalues::add(from, m_by) : underlying;
    return layervalues::interpolate(from, to, progress);
}

KeyframeAnimation::KeyframeAnimation(const QString& keyPath)
{
    setKeyPath(keyPath);
}

std::unique_ptr<LayerAnimation> KeyframeAnimation::clone() const
{
    return std::make_unique<KeyframeAnimation>(*this);
}

double KeyframeAnimation::keyTime(qsizetype index) const
{
    if (m_keyTimes.size() == m_values.size())
        return m_keyTimes.at(index);
    return m_values.size() > 1 ? double(index) / double(m_values.size() - 1) : 0;
}

QVariant KeyframeAnimation::valueAtProgress(double progress, const QVariant& underlying) const
{
    if (m_values.isEmpty())
        return underlying;
    if (progress <= keyTime(0))
        return m_values.first();
    const qsizetype last = m_values.size() - 1;
    for (qsizetype i = 0; i < last; ++i) {
        const double start = keyTime(i);
        const double end = keyTime(i + 1);
        if (progress >= end)
            continue;
        if (m_calculationMode == CalculationMode::Discrete)
            return m_values.at(i);
        double fraction = end > start ? (progress - start) / (end - start) : 1;
        if (i < m_timingFunctions.size())
            fraction = m_timingFunctions.at(i).valueAt(fraction);
        return layervalues::interpolate(m_values.at(i), m_values.at(i + 1), fraction);
    }
    return m_values.last();
}

} // namespace appkit
