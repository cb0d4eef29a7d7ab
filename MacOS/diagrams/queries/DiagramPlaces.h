#pragma once

#include "DiagramQuery.h"

#include <QStringList>

// The places of the diary's days.
class DiagramPlaces : public DiagramQuery {
public:
    using DiagramQuery::DiagramQuery;

    // The places recorded on the days of the range, the most frequent first, with the number of
    // days of each (index for index) where asked.
    QStringList placesWithOccurrences(QList<qint64>* counts, const QDateTime& from, const QDateTime& to) const;
};
