#pragma once

#include <QList>
#include <QStringList>

class QObject;

// The evenly spaced values of a vertical axis, zero included, and their labels.
class AxesRuler {
public:
    // Whole numbers a power of ten apart (at most ten steps) from the first multiple at or below
    // the smallest value to the first at or above the largest; values are cut towards zero. A
    // zero-based ruler always reaches 0. No values give the single value 0.
    static QList<double> integerRulerValuesForValues(const QList<double>& values, bool zeroBased);

    // A ruler over second counts in steps of a day, an hour, half an hour, ten minutes, a minute,
    // ten seconds or one second, by the largest value, labelled "<count> <unit>" with the unit
    // word looked up for the receiver ("Days", "Hours", "Minutes", "Seconds"). No values give
    // the single value 0 with an empty label.
    static void timeIntervalRulerValues(QList<double>* rulerValues, QStringList* rulerLabels, const QList<double>& seconds,
                                        const QObject* receiver);

    // Each value as a plain whole number.
    static QStringList labelsForIntegerValues(const QList<double>& values);

    // No ruler grows beyond this many values: a step that would need more grows tenfold.
    static constexpr qsizetype maximumValueCount = 1000;
};
