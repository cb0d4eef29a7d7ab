#pragma once

#include "DiagramQuery.h"

#include <QColor>

// The days on which the diary's topics were given.
class DiagramTopicDays : public DiagramQuery {
public:
    using DiagramQuery::DiagramQuery;

    // The first and the last day with a topic element anywhere in the store; false, leaving the
    // dates untouched, without one.
    bool getEntireTopicDateRangeFromDate(QDateTime* from, QDateTime* to) const;
    // The days of the range that carry the topic of that name (the last one found when several
    // share it), ascending; with `colors`, each day's colour by the item's type. Raises when
    // the diary has no topic of that name.
    QList<QDateTime> datesWithTopicNamed(const QString& name, const QDateTime& from, const QDateTime& to, QList<QColor>* colors = nullptr) const;

    // Gray for a neutral item (0), green for a positive one (1), red for a negative one (2);
    // none for any other type.
    static QColor colorForItemType(qint64 type);
};
