#pragma once

#include "DiaryObject.h"
#include "IndexedObject.h"

class ChatElement;
class PersonsElementItem;

// One chat with one partner on a day: with whom and when, not what was written.
class ChatElementItem : public DiaryObject, public IndexedObject {
    STORE_ENTITY(ChatElementItem)
public:
    static inline const QString startedTimeKey = QStringLiteral("startedTime");
    static inline const QString durationKey = QStringLiteral("duration");

    STORE_ATTRIBUTE(QString, ID, setID)
    INDEXED_ATTRIBUTE(QString, partner, setPartner)
    INDEXED_ATTRIBUTE(QString, partnerID, setPartnerID)
    STORE_ATTRIBUTE(qint64, importState, setImportState)
    STORE_ATTRIBUTE(std::optional<qint64>, searchIndexID, setSearchIndexID)
    INDEXED_TO_ONE(ChatElement, element, setElement)
    STORE_TO_MANY(PersonsElementItem, persons, Persons)

    STORE_ATTRIBUTE_GETTER(QDateTime, startedDate)
    void setStartedDate(const QDateTime& date);
    STORE_ATTRIBUTE_GETTER(QDateTime, updatedDate)
    void setUpdatedDate(const QDateTime& date);

    // When the chat began, as a time of day.
    QString startedTime() const;
    // How long the chat went on, in words: hours and minutes, or minutes and seconds, or
    // seconds; empty when no time passed.
    QString duration() const;

protected:
    QVariant derivedValue(const QString& key) const override;
};
