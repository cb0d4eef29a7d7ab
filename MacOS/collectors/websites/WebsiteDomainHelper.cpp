#include "WebsiteDomainHelper.h"

#include "Core/logging/LoggingAdditions.h"
#include "Core/model/Diary.h"
#include "Core/model/WebsitesDomain.h"
#include "Core/store/ContextAdditions.h"

#include <QUrl>

namespace WebsiteDomainHelper {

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
    domain = WebsitesDomain::insert(&context);
    domain->setDiary(&diary);
    domain->setName(name);
    return domain;
}

} // namespace WebsiteDomainHelper
