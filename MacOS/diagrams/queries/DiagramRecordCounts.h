#pragma once

#include "DiagramQuery.h"

#include <QStringList>

// The names that the items of a range's days point to (topics, places, persons), with how many
// days each was recorded on: one item stands for one name on one day. Two records of the same
// name are counted apart.
struct DiagramRecordCounts {
    QStringList names;
    QList<qint64> counts;

    // Counts the items of the kind whose element lies on the diary's days of the range, by the
    // record at `recordKey`; in no particular order.
    static DiagramRecordCounts countItems(const DiagramQuery& query, const store::EntityClass& itemClass, const QString& recordKey,
                                          const QDateTime& from, const QDateTime& to, const QString& failure);

    // The most frequent first; equal counts in no particular order.
    void sortByCountDescending();
};
