#pragma once

#include "DatabaseWebsiteVisit.h"

#include <QDateTime>
#include <QHash>
#include <QList>

class Day;
class Diary;
class LoggingAdditions;
class WebsitesDomain;
class WebsitesElement;

// Stores visits of web pages, inside an open transaction of the diary's context: a visit of a
// page stored with a visit in the minute before it (on any day) updates that page; any other
// becomes a new page of its day, tied to the diary's record of its host. Only pages stored
// before the call are looked at, so two visits of one page in one call are two pages.
class WebsiteVisitWriter {
public:
    WebsiteVisitWriter(Diary& diary, const LoggingAdditions& logger, QDateTime insertingMinDate);

    // Visits dated in diary dates; raises when the store cannot answer.
    void write(const QList<DatabaseWebsiteVisit>& visits);

private:
    bool updateRecentPage(const DatabaseWebsiteVisit& visit);
    void storeNewPage(const DatabaseWebsiteVisit& visit);

    Diary& m_diary;
    const LoggingAdditions& m_logger;
    QDateTime m_insertingMinDate;
    QHash<QString, WebsitesDomain*> m_domains;
    QHash<QDateTime, WebsitesElement*> m_elements;
};
