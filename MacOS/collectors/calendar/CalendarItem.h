#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantList>

#include <optional>

// One event to read again, and the occurrence from which on.
struct CalendarItem {
    QString uid;
    std::optional<QDateTime> occurrenceDate;

    bool operator==(const CalendarItem&) const = default;

    // One item per UID of a batch: one without an occurrence (the whole event) wins, else the
    // earliest occurrence, the later item on equal dates.
    static QList<CalendarItem> reduced(const QVariantList& items);
};
