#include "WebsiteVisitWriter.h"

#include "WebsiteDomainHelper.h"

#include "Core/dates/DateAdditions.h"
#include "Core/logging/LoggingAdditions.h"
#include "Core/model/Day.h"
#include "Core/model/Diary.h"
#include "Core/model/WebsitesDomain.h"
#include "Core/model/WebsitesElement.h"
#include "Core/model/WebsitesElementItem.h"
#include "Core/store/ContextAdditions.h"

#include <QSet>

#include <algorithm>

namespace {

// A page visited again within this many seconds is the same visit, reloaded.
constexpr int reloadSeconds = 60;

} // namespace

WebsiteVisitWriter::WebsiteVisitWriter(Diary& diary, const LoggingAdditions& logger, QDateTime insertingMinDate)
    : m_diary(diary)
    , m_logger(logger)
    , m_insertingMinDate(std::move(insertingMinDate))
{
}

void WebsiteVisitWriter::write(const QList<DatabaseWebsiteVisit>& visits)
{
    // The rule follows the visits as they happened, whatever order a source hands them in.
    QList<DatabaseWebsiteVisit> ordered;
    ordered.reserve(visits.size());
    for (const DatabaseWebsiteVisit& visit : visits) {
        if (visit.timestamp.isValid())
            ordered.append(visit);
        else
            m_logger.log(QStringLiteral("the date %@ is before %@ -> that is not possible!!"), visit.timestamp, m_insertingMinDate);
    }
    std::stable_sort(ordered.begin(), ordered.end(),
        [](const DatabaseWebsiteVisit& a, const DatabaseWebsiteVisit& b) { return a.timestamp < b.timestamp; });
    if (ordered.isEmpty())
        return;
    loadRecentPages(ordered);
    for (const DatabaseWebsiteVisit& visit : std::as_const(ordered)) {
        if (Page* page = recentPage(visit.url, visit.timestamp)) {
            // The page keeps what its latest visit says.
            if (visit.timestamp >= page->lastUsedDate && (page->lastUsedDate != visit.timestamp || page->title != visit.title)) {
                page->lastUsedDate = visit.timestamp;
                page->title = visit.title;
                page->changed = true;
            }
        } else if (const std::optional<QString> host = hostOfNewPage(visit)) {
            addPage({visit.url, visit.timestamp, visit.title, nullptr, *host, DateAdditions::dateWithZeroTime(visit.timestamp), true});
        }
    }
    storePages();
}

void WebsiteVisitWriter::loadRecentPages(const QList<DatabaseWebsiteVisit>& ordered)
{
    QSet<QString> seen;
    QVariantList urls;
    for (const DatabaseWebsiteVisit& visit : ordered) {
        if (!seen.contains(visit.url)) {
            seen.insert(visit.url);
            urls.append(visit.url);
        }
    }
    const QList<WebsitesElementItem*> stored = ContextAdditions::fetchObjectsOf<WebsitesElementItem>(*m_diary.managedObjectContext(),
        store::Predicate::withFormat(QStringLiteral("url IN %@ AND lastUsedDate>=%@ AND lastUsedDate<=%@"), urls,
            ordered.first().timestamp.addSecs(-reloadSeconds), ordered.last().timestamp.addSecs(reloadSeconds)));
    for (WebsitesElementItem* item : stored)
        addPage({item->url(), item->lastUsedDate(), item->title(), item, QString(), QDateTime(), false});
}

WebsiteVisitWriter::Page* WebsiteVisitWriter::recentPage(const QString& url, const QDateTime& moment)
{
    const auto found = m_pagesByUrl.find(url);
    if (found == m_pagesByUrl.end())
        return nullptr;
    const std::vector<std::size_t>& pages = *found;
    const auto after = std::upper_bound(pages.cbegin(), pages.cend(), moment,
        [this](const QDateTime& value, std::size_t page) { return value < m_pages[page].lastUsedDate; });
    // A reload: the latest page visited within the minute before.
    if (after != pages.cbegin()) {
        Page& latest = m_pages[*std::prev(after)];
        if (latest.lastUsedDate >= moment.addSecs(-reloadSeconds))
            return &latest;
    }
    // A visit read again (a source that reads its last moments once more): the page it was
    // stored in was visited again within the minute after it.
    if (after != pages.cend() && m_pages[*after].lastUsedDate <= moment.addSecs(reloadSeconds))
        return &m_pages[*after];
    return nullptr;
}

void WebsiteVisitWriter::addPage(Page page)
{
    // Each address's pages stay in the order of their last visits: a page updated by a visit
    // was the latest one up to that moment, and a new one goes behind those before it.
    std::vector<std::size_t>& pages = m_pagesByUrl[page.url];
    const auto position = std::upper_bound(pages.cbegin(), pages.cend(), page.lastUsedDate,
        [this](const QDateTime& value, std::size_t other) { return value < m_pages[other].lastUsedDate; });
    pages.insert(position, m_pages.size());
    m_pages.push_back(std::move(page));
}

std::optional<QString> WebsiteVisitWriter::hostOfNewPage(const DatabaseWebsiteVisit& visit) const
{
    const std::optional<QString> host = WebsiteDomainHelper::parseDomainNameFromURL(visit.url);
    if (!host) {
        m_logger.log(QStringLiteral("invalid URL"));
        return std::nullopt;
    }
    if (visit.timestamp < m_insertingMinDate) {
        m_logger.log(QStringLiteral("the date %@ is before %@ -> that is not possible!!"), visit.timestamp, m_insertingMinDate);
        return std::nullopt;
    }
    return host;
}

void WebsiteVisitWriter::storePages()
{
    QStringList hosts;
    QSet<QString> seenHosts;
    for (const Page& page : m_pages) {
        if (!page.stored && !seenHosts.contains(page.host)) {
            seenHosts.insert(page.host);
            hosts.append(page.host);
        }
    }
    // What the new pages need is fetched before anything changes, so that no fetch has to sort
    // the changes of this call in.
    const QHash<QString, WebsitesDomain*> domains = hosts.isEmpty() ? QHash<QString, WebsitesDomain*>() : WebsiteDomainHelper::domainsWithNames(hosts, m_diary);
    QHash<QDateTime, WebsitesElement*> elements;
    store::Context* context = m_diary.managedObjectContext();
    for (const Page& page : m_pages) {
        if (page.stored) {
            if (page.changed) {
                page.stored->setLastUsedDate(page.lastUsedDate);
                page.stored->setTitle(page.title);
            }
            continue;
        }
        auto element = elements.find(page.day);
        if (element == elements.end()) {
            Day* day = m_diary.dayWithDate(page.day);
            element = elements.insert(page.day, day ? day->websitesElement() : nullptr);
        }
        if (!*element)
            continue;
        WebsitesElementItem* item = WebsitesElementItem::insert(context);
        item->setContent(QByteArray());
        item->setLastUsedDate(page.lastUsedDate);
        item->setDomain(domains.value(page.host));
        item->setElement(*element);
        item->setTitle(page.title);
        item->setUrl(page.url);
        m_logger.info(foundation::format(QStringLiteral("new website '%@'"), page.url));
    }
}
