#pragma once

#include "DiagramQuery.h"

#include <QStringList>

#include <optional>

class DiagramPeriodBuckets;

// The daily weather of the diary's days that recorded any (a type above 0): the range, the
// histogram and the means of the days' highest temperatures, and how often each weather type
// was seen. Temperatures are degrees Celsius.
class DiagramWeather : public DiagramQuery {
public:
    using DiagramQuery::DiagramQuery;

    // One interval of temperatures: from the lower bound (included) to the upper (excluded).
    struct TemperatureInterval {
        float from = 0;
        float toExcluding = 0;
    };

    // The lowest and the highest daily maximum of the range; both 0 without weather.
    void weatherTempMin(float* minimum, float* maximum, const QDateTime& from, const QDateTime& to) const;
    // How many days of the range have their maximum in the interval.
    int weatherTempOccurrencesFromTemp(float lower, float upperExcluding, const QDateTime& from, const QDateTime& to) const;
    // The same for every interval, in their order, from one read of the store.
    QList<int> weatherTempOccurrencesInIntervals(const QList<TemperatureInterval>& intervals, const QDateTime& from, const QDateTime& to) const;
    // The mean daily maximum of the range; false, leaving the mean untouched, without weather.
    bool averageWeatherTemp(float* mean, const QDateTime& from, const QDateTime& to) const;
    // The same for every part, in the parts' order (none for a part without weather), from one
    // read of the store.
    QList<std::optional<float>> averageWeatherTempsInPeriods(const DiagramPeriodBuckets& periods) const;
    // The weather types of the range, each type counted under the type that represents its
    // group; valid types only, in no particular order. Their names and counts go where asked,
    // index for index.
    QList<qint64> weatherTypesWithNames(QStringList* names, QList<qint64>* counts, const QDateTime& from, const QDateTime& to) const;
    // The first and the last day with a weather element in the store, whatever its type; false,
    // leaving the dates untouched, without one.
    bool getEntireWeatherDateRangeFromDate(QDateTime* from, QDateTime* to) const;

    // "10 ... 12 °C" (one value: "12 °C"), in the degree unit of the weather settings.
    static QString weatherLabelForRangeFrom(int from, int to);
    // Each value as a temperature with its unit.
    static QStringList tempLabelsForIntegerValues(const QList<double>& values);
    // Fills the parts without a value: on the straight line between the nearest values before
    // and after, or with the nearest value at either end. False, changing nothing, when no part
    // has a value; true for none at all.
    static bool interpolateMissingTempValues(QList<std::optional<float>>& values);
};
