#include "DiagramTopics.h"
#include "DiagramRecordCounts.h"

#include "Core/model/TopicElementItem.h"

QStringList DiagramTopics::topicsWithOccurrences(QList<qint64>* counts, const QDateTime& from, const QDateTime& to) const
{
    DiagramRecordCounts found = DiagramRecordCounts::countItems(*this, TopicElementItem::staticEntityClass(), QStringLiteral("topic"), from, to,
                                                                QStringLiteral("'topicsWithOccurrences:inDiary:inRangeFromDate:toDate' error fetching items: %@"));
    found.sortByCountDescending();
    if (counts)
        *counts = found.counts;
    return found.names;
}
