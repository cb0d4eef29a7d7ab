#pragma once

#include "DiagramQuery.h"

#include <QStringList>

// When the computer was in use on the diary's days, from its usage items (each a begin and an
// end). An item that ends before it begins counts no time.
class DiagramComputerUsage : public DiagramQuery {
public:
    using DiagramQuery::DiagramQuery;

    // Items alike in their day, begin and end, counted together.
    struct Span {
        QDateTime day;
        QDateTime begin;
        QDateTime end;
        qint64 items = 1;

        // The seconds of use of all the items.
        double seconds() const;
    };

    // "0" to "23".
    static QStringList computerUsageHourLabels();
    // The seconds of use in each hour of the day (hour 0 first), summed over the diary's days
    // of the range. An item counts from its begin on, and what runs past midnight counts in the
    // hours of the next day.
    QList<double> computerUsagePerHourInRangeFromDate(const QDateTime& from, const QDateTime& to) const;
    // The seconds of use on the diary's days of the range.
    double computerUsageInRangeFromDate(const QDateTime& from, const QDateTime& to) const;
    // The items that begin before the end of the last day and end on or after the first day,
    // by their day, then by their begin.
    QList<Span> spansMeetingRangeFromDate(const QDateTime& from, const QDateTime& to) const;

    // The seconds of the spans in each hour of the day.
    static QList<double> hourlySums(const QList<Span>& spans);

private:
    QList<Span> spans(const store::Predicate& predicate) const;
};
