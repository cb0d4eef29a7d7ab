#pragma once

#include "platform/objectstore/ManagedObject.h"

class MailElement;
class MailFile;

// One stored mail message of a day.
class MailElementItem : public store::ManagedObject {
    STORE_ENTITY(MailElementItem)
public:
    STORE_ATTRIBUTE(QString, internalID, setInternalID)
    STORE_ATTRIBUTE(QString, from, setFrom)
    STORE_ATTRIBUTE(QString, to, setTo)
    STORE_ATTRIBUTE(QString, subject, setSubject)
    STORE_ATTRIBUTE(QDateTime, date, setDate)
    STORE_ATTRIBUTE(bool, deletedByUser, setDeletedByUser)
    STORE_ATTRIBUTE(qint64, importState, setImportState)
    STORE_TO_ONE(MailFile, file, setFile)
    STORE_TO_ONE(MailElement, element, setElement)
    STORE_TO_MANY(store::ManagedObject, persons, Persons)
};
