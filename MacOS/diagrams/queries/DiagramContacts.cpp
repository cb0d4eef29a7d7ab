#include "DiagramContacts.h"
#include "DiagramRecordCounts.h"

#include "Core/model/Day.h"
#include "Core/model/Person.h"
#include "Core/model/PersonsElement.h"
#include "Core/model/PersonsElementItem.h"

bool DiagramContacts::getEntireContactsDateRangeFromDate(QDateTime* from, QDateTime* to) const
{
    return entireDateRange(PersonsElement::staticEntityClass(), from, to, QStringLiteral("'getEntireContactsDateRangeFromDate' error fetching elements: %@"));
}

QStringList DiagramContacts::contactsWithOccurrences(QList<qint64>* counts, const QDateTime& from, const QDateTime& to) const
{
    const DiagramRecordCounts found = DiagramRecordCounts::countItems(*this, PersonsElementItem::staticEntityClass(), QStringLiteral("person"), from, to,
                                                                      QStringLiteral("'contactsWithOccurrences:inPeriodFromDate:toDate' error fetching items: %@"));
    if (counts)
        *counts = found.counts;
    return found.names;
}

QList<QDateTime> DiagramContacts::datesWithContactNamed(const QString& name, const QDateTime& from, const QDateTime& to) const
{
    const QList<store::ManagedObject*> persons = fetch(Person::staticEntityClass(), store::Predicate::withFormat(QStringLiteral("diary == %@ AND name == %@"), diary(), name),
                                                       QStringLiteral("'datesWithContactNamed:inPeriodFromDate:toDate' error fetching persons: %@"));
    const auto* person = persons.isEmpty() ? nullptr : dynamic_cast<const Person*>(persons.first());
    if (!person)
        return {};
    QList<QDateTime> dates;
    for (const PersonsElementItem* item : person->items()) {
        const PersonsElement* element = item->element();
        const Day* day = element ? element->day() : nullptr;
        const QDateTime date = day ? day->date() : QDateTime();
        if (date.isValid() && date >= from && date <= to)
            dates.append(date);
    }
    return dates;
}
