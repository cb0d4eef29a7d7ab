#pragma once

#include "DiaryObject.h"
#include "IndexedObject.h"

class NewsElement;

// One news article of a day. An article the user deleted stays with `userDeleted` set.
class NewsElementItem : public DiaryObject, public IndexedObject {
    STORE_ENTITY(NewsElementItem)
public:
    STORE_ATTRIBUTE(QString, internalId, setInternalId)
    INDEXED_ATTRIBUTE(QString, title, setTitle)
    STORE_ATTRIBUTE(QString, url, setUrl)
    STORE_ATTRIBUTE(QDateTime, date, setDate)
    STORE_ATTRIBUTE(bool, userDeleted, setUserDeleted)
    STORE_ATTRIBUTE(qint64, importState, setImportState)
    STORE_ATTRIBUTE(std::optional<qint64>, searchIndexID, setSearchIndexID)
    INDEXED_TO_ONE(NewsElement, element, setElement)
};
