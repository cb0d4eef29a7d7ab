#include "CalendarItem.h"

#include "CalendarOccurrenceQuery.h"

#include <algorithm>

QList<CalendarItem> CalendarItem::reduced(const QVariantList& items)
{
    QList<CalendarItem> kept;
    for (const QVariant& value : items) {
        const QVariantMap values = value.toMap();
        CalendarItem item{values.value(CalendarOccurrenceQuery::idKey).toString(), std::nullopt};
        if (item.uid.isEmpty())
            continue;
        const QDateTime occurrence = values.value(CalendarOccurrenceQuery::occurrenceDateKey).toDateTime();
        if (occurrence.isValid())
            item.occurrenceDate = occurrence;
        const auto known = std::find_if(kept.begin(), kept.end(), [&item](const CalendarItem& other) { return other.uid == item.uid; });
        if (known == kept.end())
            kept << item;
        else if (!item.occurrenceDate || (known->occurrenceDate && *item.occurrenceDate <= *known->occurrenceDate))
            *known = item;
    }
    return kept;
}
