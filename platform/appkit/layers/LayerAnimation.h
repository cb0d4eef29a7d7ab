#pragma once

#include "TimingFunction.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

namespace appkit {

class LayerAnimation;

// Told when an animation it was given starts and stops; always on a later turn of the event
// loop, so it may change the layer tree freely.
class AnimationDelegate {
public:
    virtual ~AnimationDelegate();
    virtual void animationDidStart(const LayerAnimation& animation);
    // finished: the animation ran to its end rather than being removed or replaced.
    virtual void animationDidStop(const LayerAnimation& animation, bool finished);
};

// A change of one layer value over time. An animation is added to a layer as a copy, under a
// key; while it runs, the layer is drawn with the animated value instead of its own, which the
// animation never changes.
class LayerAnimation {
public:
    // What shows outside the animation's active time: nothing (Removed), its first value
    // before it starts, its last value after it ends, or both.
    enum class FillMode { Removed, Forwards, Backwards, Both };

    virtual ~LayerAnimation();
    virtual std::unique_ptr<LayerAnimation> clone() const = 0;

    const QString& keyPath() const { return m_keyPath; }
    void setKeyPath(const QString& keyPath) { m_keyPath = keyPath; }

    // Seconds on the layer clock; 0 when added means "now".
    double beginTime() const { return m_beginTime; }
    void setBeginTime(double time) { m_beginTime = time; }
    // Seconds of one pass; 0 takes the duration of the transaction that adds it.
    double duration() const { return m_duration; }
    void setDuration(double seconds) { m_duration = seconds; }
    // Passes, possibly fractional; 0 means one.
    double repeatCount() const { return m_repeatCount; }
    void setRepeatCount(double count) { m_repeatCount = count; }
    // Each pass runs forwards and then backwards.
    bool autoreverses() const { return m_autoreverses; }
    void setAutoreverses(bool autoreverses) { m_autoreverses = autoreverses; }
    FillMode fillMode() const { return m_fillMode; }
    void setFillMode(FillMode mode) { m_fillMode = mode; }
    // Taken off the layer when it ends; on by default.
    bool isRemovedOnCompletion() const { return m_removedOnCompletion; }
    void setRemovedOnCompletion(bool removed) { m_removedOnCompletion = removed; }
    // Its value is added to the value underneath instead of replacing it.
    bool isAdditive() const { return m_additive; }
    void setAdditive(bool additive) { m_additive = additive; }
    // Linear when none.
    const std::optional<TimingFunction>& timingFunction() const { return m_timingFunction; }
    void setTimingFunction(const TimingFunction& function) { m_timingFunction = function; }

    // An object that offers AnimationDelegate; held weakly.
    QObject* delegate() const { return m_delegate; }
    void setDelegate(QObject* delegate) { m_delegate = delegate; }

    // The end of the last pass.
    double endTime() const;
    bool hasEnded(double time) const;
    // The value at the time over the value underneath (the layer's own, or what earlier
    // animations made of it); none while the animation shows nothing.
    std::optional<QVariant> valueAt(double time, const QVariant& underlying) const;

protected:
    LayerAnimation() = default;
    LayerAnimation(const LayerAnimation&) = default;
    LayerAnimation& operator=(const LayerAnimation&) = default;

    // The value at the progress (0 to 1, after pacing) of one pass.
    virtual QVariant valueAtProgress(double progress, const QVariant& underlying) const = 0;

private:
    // The progress into one pass at the time, paced; none outside what it shows.
    std::optional<double> progressAt(double time) const;

    QString m_keyPath;
    double m_beginTime = 0;
    double m_duration = 0;
    double m_repeatCount = 0;
    bool m_autoreverses = false;
    FillMode m_fillMode = FillMode::Removed;
    bool m_removedOnCompletion = true;
    bool m_additive = false;
    std::optional<TimingFunction> m_timingFunction;
    QPointer<QObject> m_delegate;
};

// From one value to another. A missing end is taken from the other end and the step (by), or
// else from the value underneath.
class BasicAnimation : public LayerAnimation {
public:
    explicit BasicAnimation(const QString& keyPath = {});
    std::unique_ptr<LayerAnimation> clone() const override;

    const QVariant& fromValue() const { return m_from; }
    void setFromValue(const QVariant& value) { m_from = value; }
    const QVariant& toValue() const { return m_to; }
    void setToValue(const QVariant& value) { m_to = value; }
    const QVariant& byValue() const { return m_by; }
    void setByValue(const QVariant& value) { m_by = value; }

protected:
    QVariant valueAtProgress(double progress, const QVariant& underlying) const override;

private:
    QVariant m_from;
    QVariant m_to;
    QVariant m_by;
};

// Through a list of values at given moments of a pass.
class KeyframeAnimation : public LayerAnimation {
public:
    // Linear: straight between neighbouring values; Discrete: each value holds until the next.
    enum class CalculationMode { Linear, Discrete };

    explicit KeyframeAnimation(const QString& keyPath = {});
    std::unique_ptr<LayerAnimation> clone() const override;

    const QVariantList& values() const { return m_values; }
    void setValues(const QVariantList& values) { m_values = values; }
    // Fractions of a pass, one per value, ascending; evenly spread when empty.
    const QList<double>& keyTimes() const { return m_keyTimes; }
    void setKeyTimes(const QList<double>& times) { m_keyTimes = times; }
    // One per step between two values; linear when missing.
    const QList<TimingFunction>& timingFunctions() const { return m_timingFunctions; }
    void setTimingFunctions(const QList<TimingFunction>& functions) { m_timingFunctions = functions; }
    CalculationMode calculationMode() const { return m_calculationMode; }
    void setCalculationMode(CalculationMode mode) { m_calculationMode = mode; }

protected:
    QVariant valueAtProgress(double progress, const QVariant& underlying) const override;

private:
    double keyTime(qsizetype index) const;

    QVariantList m_values;
    QList<double> m_keyTimes;
    QList<TimingFunction> m_timingFunctions;
    CalculationMode m_calculationMode = CalculationMode::Linear;
};

} // namespace appkit
