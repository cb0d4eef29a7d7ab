#include "WebsiteDomainHelper.h"

#include "Core/logging/LoggingAdditions.h"
#include "Core/model/Diary.h"
#include "Core/model/WebsitesDomain.h"
#include "Core/store/ContextAdditions.h"

#include <QUrl>

namespace WebsiteDomainHelper {
namespace {

WebsitesDomain* insertDomain(const QString& name, Diary& diary)
{
    auto* domain = WebsitesDomain::insert(diary.managedObjectContext());
    domain->setDiary(&diary);
    domain->setName(name);
    return domain;
}

} // namespace

std::optional<QString> parseDomainNameFromURL(const QString& address)
{
    const ClassLogger logger(QStringLiteral("WebsiteDomainHelper"));
    // Tolerant reading takes addresses with spaces and letters beyond ASCII as browsers do.
    const QUrl url(address, QUrl::TolerantMode);
    if (!url.isValid()) {
        logger.log(QStringLiteral("invalid URL '%@'"), address);
        return std::nullopt;
    }
    const QString host = url.host();
    if (host.isEmpty()) {
        logger.log(QStringLiteral("URL host not conform to RFC 1808"));
        return std::nullopt;
    }
    return host;
}

WebsitesDomain* domainWithName(const QString& name, Diary& diary)
{
    return domainWithName(name, diary, true);
}

WebsitesDomain* domainWithName(const QString& name, Diary& diary, bool createIfNotExists)
{
    store::Context& context = *diary.managedObjectContext();
    auto* domain = ContextAdditions::fetchObjectOf<WebsitesDomain>(context, store::Predicate::withFormat(QStringLiteral("diary=%@ AND name=%@"), &diary, name));
    if (domain || !createIfNotExists)
        return domain;
    return insertDomain(name, diary);
}

QHash<QString, WebsitesDomain*> domainsWithNames(const QStringList& names, Diary& diary)
{
    QHash<QString, WebsitesDomain*> domains;
    const QVariantList values(names.cbegin(), names.cend());
    for (WebsitesDomain* domain : ContextAdditions::fetchObjectsOf<WebsitesDomain>(
             *diary.managedObjectContext(), store::Predicate::withFormat(QStringLiteral("diary=%@ AND name IN %@"), &diary, values))) {
        // The first of each name, as a single look-up finds it.
        if (!domains.contains(domain->name()))
            domains.insert(domain->name(), domain);
    }
    for (const QString& name : names) {
        if (!domains.contains(name))
            domains.insert(name, insertDomain(name, diary));
    }
    return domains;
}

} // namespace WebsiteDomainHelper
