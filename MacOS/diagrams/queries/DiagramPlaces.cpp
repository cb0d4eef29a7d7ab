#include "DiagramPlaces.h"
#include "DiagramRecordCounts.h"

#include "Core/model/PlaceElementItem.h"

QStringList DiagramPlaces::placesWithOccurrences(QList<qint64>* counts, const QDateTime& from, const QDateTime& to) const
{
    DiagramRecordCounts found = DiagramRecordCounts::countItems(*this, PlaceElementItem::staticEntityClass(), QStringLiteral("place"), from, to,
                                                                QStringLiteral("'placesWithOccurrences:inDiary:inRangeFromDate:toDate' error fetching items: %@"));
    found.sortByCountDescending();
    if (counts)
        *counts = found.counts;
    return found.names;
}
