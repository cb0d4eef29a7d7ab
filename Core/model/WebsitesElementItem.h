#pragma once

#include "DiaryObject.h"
#include "IndexedObject.h"

class WebsitesDomain;
class WebsitesElement;

// One web page visited on a day.
class WebsitesElementItem : public DiaryObject, public IndexedObject {
    STORE_ENTITY(WebsitesElementItem)
public:
    INDEXED_ATTRIBUTE(QString, url, setUrl)
    INDEXED_ATTRIBUTE(QString, title, setTitle)
    INDEXED_ATTRIBUTE(QByteArray, content, setContent)
    STORE_ATTRIBUTE(QDateTime, lastUsedDate, setLastUsedDate)
    STORE_ATTRIBUTE(qint64, importState, setImportState)
    STORE_ATTRIBUTE(std::optional<qint64>, searchIndexID, setSearchIndexID)
    STORE_TO_ONE(WebsitesDomain, domain, setDomain)
    INDEXED_TO_ONE(WebsitesElement, element, setElement)
};
