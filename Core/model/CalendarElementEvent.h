#pragma once

#include "DiaryObject.h"
#include "IndexedObject.h"

class CalendarElement;

// One calendar event, or one occurrence of a repeating event, on a day. An event the user
// deleted on the page stays with `wasDeleted` set.
class CalendarElementEvent : public DiaryObject, public IndexedObject {
    STORE_ENTITY(CalendarElementEvent)
public:
    static inline const QString beginTimeKey = QStringLiteral("beginTime");
    static inline const QString endTimeKey = QStringLiteral("endTime");
    static inline const QString timeRangeKey = QStringLiteral("timeRange");

    STORE_ATTRIBUTE(QString, id, setId)
    INDEXED_ATTRIBUTE(QString, title, setTitle)
    STORE_ATTRIBUTE(QString, calendar, setCalendar)
    STORE_ATTRIBUTE(QDateTime, changeDate, setChangeDate)
    STORE_ATTRIBUTE(bool, wasDeleted, setWasDeleted)
    STORE_ATTRIBUTE(qint64, importState, setImportState)
    STORE_ATTRIBUTE(std::optional<qint64>, searchIndexID, setSearchIndexID)
    STORE_TO_ONE(CalendarElement, element, setElement)

    STORE_ATTRIBUTE_GETTER(QDateTime, beginDate)
    void setBeginDate(const QDateTime& date);
    STORE_ATTRIBUTE_GETTER(QDateTime, endDate)
    void setEndDate(const QDateTime& date);

    QString beginTime() const;
    QString endTime() const;
    // The begin alone for a moment, "all day" for whole days, otherwise begin and end.
    QString timeRange() const;

protected:
    QVariant derivedValue(const QString& key) const override;
};
