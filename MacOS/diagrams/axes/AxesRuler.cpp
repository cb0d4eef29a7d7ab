#include "AxesRuler.h"

#include "Core/logging/LocalizationAdditions.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// A value cut towards zero into the range of whole numbers the ruler counts in.
int wholePart(double value)
{
    if (!std::isfinite(value))
        return 0;
    return int(std::clamp(std::trunc(value), double(std::numeric_limits<int>::min() / 2), double(std::numeric_limits<int>::max() / 2)));
}

struct TimeStep {
    double step;
    const char* unit;
    double secondsPerUnit;
};

TimeStep timeStepFor(double maximum)
{
    const double minutes = maximum / 60;
    const double hours = minutes / 60;
    const double days = hours / 24;
    if (days > 2)
        return {86400, "Days", 86400};
    if (hours > 2)
        return {3600, "Hours", 3600};
    if (hours >= 1)
        return {1800, "Minutes", 60};
    if (minutes > 20)
        return {600, "Minutes", 60};
    if (minutes > 2)
        return {60, "Minutes", 60};
    if (maximum > 20)
        return {10, "Seconds", 1};
    return {1, "Seconds", 1};
}

} // namespace

QList<double> AxesRuler::integerRulerValuesForValues(const QList<double>& values, bool zeroBased)
{
    if (values.isEmpty())
        return {0};
    int minimum = zeroBased ? 0 : std::numeric_limits<int>::max();
    int maximum = zeroBased ? 0 : std::numeric_limits<int>::min();
    for (const double value : values) {
        const int whole = wholePart(value);
        minimum = std::min(minimum, whole);
        maximum = std::max(maximum, whole);
    }
    const float range = float(maximum) - float(minimum);
    double step = 1;
    while (qint64(range / step) > 10)
        step *= 10;

    QList<double> ruler;
    for (double value = 0; value > minimum;) {
        value -= step;
        ruler.prepend(value);
    }
    ruler.append(0);
    for (double value = 0; maximum > value;) {
        value += step;
        ruler.append(value);
    }
    return ruler;
}

void AxesRuler::timeIntervalRulerValues(QList<double>* rulerValues, QStringList* rulerLabels, const QList<double>& seconds,
                                        const QObject* receiver)
{
    if (seconds.isEmpty()) {
        if (rulerValues)
            *rulerValues = {0.0};
        if (rulerLabels)
            *rulerLabels = {QString()};
        return;
    }
    double maximum = 0;
    for (const double value : seconds) {
        if (std::isfinite(value))
            maximum = std::max(maximum, value);
    }
    TimeStep time = timeStepFor(maximum);
    // Absurd durations (a clock that jumped years) keep the ruler short instead of drawing
    // millions of lines.
    while (maximum / time.step > double(maximumValueCount - 1))
        time.step *= 10;

    const QString unit = LocalizationAdditions::localizedStringForKey(receiver, QString::fromLatin1(time.unit));
    QList<double> values;
    QStringList labels;
    for (double value = 0; value < maximum + time.step; value += time.step) {
        values.append(value);
        labels.append(QStringLiteral("%1 %2").arg(qint64(value / time.secondsPerUnit)).arg(unit));
    }
    if (rulerValues)
        *rulerValues = values;
    if (rulerLabels)
        *rulerLabels = labels;
}

QStringList AxesRuler::labelsForIntegerValues(const QList<double>& values)
{
    QStringList labels;
    labels.reserve(values.size());
    for (const double value : values)
        labels.append(QString::number(qint64(value)));
    return labels;
}
