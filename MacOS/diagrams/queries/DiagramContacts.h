#pragma once

#include "DiagramQuery.h"

#include <QStringList>

// The persons of the diary's days.
class DiagramContacts : public DiagramQuery {
public:
    using DiagramQuery::DiagramQuery;

    // The first and the last day with a persons element in the store; false, leaving the dates
    // untouched, without one.
    bool getEntireContactsDateRangeFromDate(QDateTime* from, QDateTime* to) const;
    // The persons recorded on the days of the range, in no particular order, with the number of
    // days of each (index for index) where asked. Two persons of one name are two entries.
    QStringList contactsWithOccurrences(QList<qint64>* counts, const QDateTime& from, const QDateTime& to) const;
    // The days of the range on which the diary's first person of that name was recorded, in
    // the order of the person's items.
    QList<QDateTime> datesWithContactNamed(const QString& name, const QDateTime& from, const QDateTime& to) const;
};
