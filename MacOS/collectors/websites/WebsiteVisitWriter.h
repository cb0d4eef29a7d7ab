#pragma once

#include "DatabaseWebsiteVisit.h"

#include <QDateTime>
#include <QHash>
#include <QList>

#include <optional>
#include <vector>

class Diary;
class LoggingAdditions;
class WebsitesElementItem;

// Stores visits of web pages, inside an open transaction of the diary's context. A visit of a
// page that was visited in the minute before it updates that page (on whichever day it lies);
// any other becomes a new page of its day, tied to the diary's record of its host. The rule
// looks at the pages stored before and at those this call makes, in the order of the visits'
// moments, so that the same browsing gives the same pages however it was cut into calls. A
// visit that a source hands over again, once its page has had a later visit, belongs to that
// page and changes nothing.
//
// One call costs a few keyed fetches for all its visits (the pages of their addresses, their
// days, their hosts) and one sort, so a batch of n visits costs O(n log n).
class WebsiteVisitWriter {
public:
    WebsiteVisitWriter(Diary& diary, const LoggingAdditions& logger, QDateTime insertingMinDate);

    // Visits dated in diary dates; raises when the store cannot answer.
    void write(const QList<DatabaseWebsiteVisit>& visits);

private:
    // A page as the visits of this call leave it: one stored before, or one to be made.
    struct Page {
        QString url;
        QDateTime lastUsedDate;
        QString title;
        WebsitesElementItem* stored = nullptr;
        // Of a page to be made: its host, and the day of its first visit.
        QString host;
        QDateTime day;
        bool changed = false;
    };

    void loadRecentPages(const QList<DatabaseWebsiteVisit>& visits);
    // The page of the address the visit belongs to, or null.
    Page* recentPage(const QString& url, const QDateTime& moment);
    void addPage(Page page);
    // Nothing, after logging why, for a visit that cannot become a page.
    std::optional<QString> hostOfNewPage(const DatabaseWebsiteVisit& visit) const;
    void storePages();

    Diary& m_diary;
    const LoggingAdditions& m_logger;
    QDateTime m_insertingMinDate;
    std::vector<Page> m_pages;
    // Per address, its pages in the order of their last visits.
    QHash<QString, std::vector<std::size_t>> m_pagesByUrl;
};
