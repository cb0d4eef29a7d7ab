#pragma once

#include "DiagramQuery.h"

#include <QStringList>

class DiagramPeriodBuckets;

// The feelings of the diary's days: over which days they were recorded, their mean and how
// often each value was given, over a range of days (both included) or over each part of a split
// period at once.
class DiagramFeeling : public DiagramQuery {
public:
    using DiagramQuery::DiagramQuery;

    // The first and the last day with a feeling element in the store; false, leaving the
    // dates untouched, without one.
    bool getEntireFeelingDateRangeFromDate(QDateTime* from, QDateTime* to) const;
    // The mean of the values given on the diary's days of the range: a single value as it is,
    // 0 without any.
    float feelingInDiary(Diary* diary, const QDateTime& from, const QDateTime& to) const;
    // The same for every part, in the parts' order, from one read of the store.
    QList<float> feelingsInPeriods(Diary* diary, const DiagramPeriodBuckets& periods) const;
    // How many days of the range have each of the values, in the values' order; other values
    // are not counted.
    QList<qint64> feelingOccurrencesForValues(const QList<qint64>& values, const QDateTime& from, const QDateTime& to) const;

    // -2 to 2, and their names ("Very Bad" ... "Very Good").
    static const QList<qint64>& feelingRulerValues();
    static const QStringList& feelingRulerLabels();
};
