#include "WebsiteVisitWriter.h"

#include "WebsiteDomainHelper.h"

#include "Core/dates/DateAdditions.h"
#include "Core/logging/LoggingAdditions.h"
#include "Core/model/Day.h"
#include "Core/model/Diary.h"
#include "Core/model/WebsitesElement.h"
#include "Core/model/WebsitesDomain.h"
#include "Core/model/WebsitesElementItem.h"
#include "Core/store/ContextAdditions.h"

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
    QList<DatabaseWebsiteVisit> newPages;
    for (const DatabaseWebsiteVisit& visit : visits) {
        if (!updateRecentPage(visit))
            newPages << visit;
    }
    for (const DatabaseWebsiteVisit& visit : std::as_const(newPages))
        storeNewPage(visit);
}

bool WebsiteVisitWriter::updateRecentPage(const DatabaseWebsiteVisit& visit)
{
    const QList<WebsitesElementItem*> recent = ContextAdditions::fetchObjectsOf<WebsitesElementItem>(*m_diary.managedObjectContext(),
        store::Predicate::withFormat(QStringLiteral("url=%@ AND lastUsedDate>=%@ AND lastUsedDate<=%@"), visit.url,
            visit.timestamp.addSecs(-reloadSeconds), visit.timestamp),
        1);
    if (recent.isEmpty())
        return false;
    recent.first()->setLastUsedDate(visit.timestamp);
    recent.first()->setTitle(visit.title);
    return true;
}

void WebsiteVisitWriter::storeNewPage(const DatabaseWebsiteVisit& visit)
{
    const std::optional<QString> host = WebsiteDomainHelper::parseDomainNameFromURL(visit.url);
    if (!host) {
        m_logger.log(QStringLiteral("invalid URL"));
        return;
    }
    if (!visit.timestamp.isValid() || visit.timestamp < m_insertingMinDate) {
        m_logger.log(QStringLiteral("the date %@ is before %@ -> that is not possible!!"), visit.timestamp, m_insertingMinDate);
        return;
    }
    WebsitesDomain*& domain = m_domains[*host];
    if (!domain)
        domain = WebsiteDomainHelper::domainWithName(*host, m_diary);
    const QDateTime day = DateAdditions::dateWithZeroTime(visit.timestamp);
    WebsitesElement*& element = m_elements[day];
    if (!element) {
        Day* dayObject = m_diary.dayWithDate(day);
        if (!dayObject)
            return;
        element = dayObject->websitesElement();
    }
    WebsitesElementItem* page = WebsitesElementItem::insert(m_diary.managedObjectContext());
    page->setContent(QByteArray());
    page->setLastUsedDate(visit.timestamp);
    page->setDomain(domain);
    page->setElement(element);
    page->setTitle(visit.title);
    page->setUrl(visit.url);
    m_logger.info(foundation::format(QStringLiteral("new website '%@'"), visit.url));
}
