#pragma once

#include "DiagramQuery.h"

#include <QStringList>

// The topics of the diary's days.
class DiagramTopics : public DiagramQuery {
public:
    using DiagramQuery::DiagramQuery;

    // The topics recorded on the days of the range, the most frequent first, with the number of
    // days of each (index for index) where asked.
    QStringList topicsWithOccurrences(QList<qint64>* counts, const QDateTime& from, const QDateTime& to) const;
};
