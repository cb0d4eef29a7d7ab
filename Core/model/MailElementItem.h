#pragma once

#include "DiaryObject.h"

class MailElement;
class MailFile;
class PersonsElementItem;

// One stored mail message of a day. A mail the user deleted on the page stays with
// `deletedByUser` set, so that the collector does not bring it back.
class MailElementItem : public DiaryObject {
    STORE_ENTITY(MailElementItem)
public:
    static inline const QString timeKey = QStringLiteral("time");

    // A new item with empty sender, recipients and subject, dated now.
    static MailElementItem* insertWithInternalID(store::Context* context, const QString& internalID);

    STORE_ATTRIBUTE(QString, internalID, setInternalID)
    STORE_ATTRIBUTE(QString, from, setFrom)
    STORE_ATTRIBUTE(QString, to, setTo)
    STORE_ATTRIBUTE(QString, subject, setSubject)
    STORE_ATTRIBUTE(bool, deletedByUser, setDeletedByUser)
    STORE_ATTRIBUTE(qint64, importState, setImportState)
    STORE_TO_ONE(MailFile, file, setFile)
    STORE_TO_ONE(MailElement, element, setElement)
    STORE_TO_MANY(PersonsElementItem, persons, Persons)

    STORE_ATTRIBUTE_GETTER(QDateTime, date)
    void setDate(const QDateTime& date);
    // The date's time of day.
    QString time() const;

protected:
    QVariant derivedValue(const QString& key) const override;
};
