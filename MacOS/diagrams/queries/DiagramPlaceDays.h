#pragma once

#include "DiagramQuery.h"

// The days on which the diary's places were recorded.
class DiagramPlaceDays : public DiagramQuery {
public:
    using DiagramQuery::DiagramQuery;

    // The first and the last day that hold a place item anywhere in the store; false, leaving
    // the dates untouched, without one.
    bool entirePlacesDateRange(QDateTime* first, QDateTime* last) const;
    // The days of the range on which the diary's first place of that name was recorded, in
    // no particular order; none when the diary has no place of that name.
    QList<QDateTime> datesWithPlaceNamed(const QString& name, const QDateTime& from, const QDateTime& to) const;
};
