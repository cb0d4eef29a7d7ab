#include "WebsitesValueTransformers.h"

#include "Core/model/WebsitesDomain.h"
#include "Core/model/WebsitesElementItem.h"
#include "Core/model/ItemTimes.h"

#include <QHash>
#include <QUrl>

QVariantList WebsitesItemsToDomainsValueTransformer::transformedValue(const QList<store::ManagedObject*>& items) const
{
    struct Host {
        QDateTime lastVisit;
        store::ManagedObject* domain = nullptr;
        QVariantList pages;
    };
    QHash<QString, Host> hosts;
    hosts.reserve(items.size());
    QStringList order;
    for (store::ManagedObject* object : items) {
        auto* item = dynamic_cast<WebsitesElementItem*>(object);
        if (!item)
            continue;
        WebsitesDomain* domain = item->domain();
        // A page without its host record still belongs to its address's host.
        const QString name = domain ? domain->name() : QUrl(item->url()).host();
        const QDateTime visited = item->lastUsedDate();
        auto host = hosts.find(name);
        if (host == hosts.end()) {
            host = hosts.insert(name, Host{visited, domain, {}});
            order.append(name);
        } else if (host->lastVisit < visited) {
            host->lastVisit = visited;
        }
        host->pages.append(QVariant::fromValue<store::ManagedObject*>(item));
    }
    QVariantList rows;
    rows.reserve(order.size());
    for (const QString& name : std::as_const(order)) {
        const Host& host = hosts[name];
        rows.append(QVariantMap{{hostnameKey, name},
                                {visitNumberKey, int(host.pages.size())},
                                {lastVisitDateKey, host.lastVisit},
                                {domainKey, QVariant::fromValue(host.domain)},
                                {itemsKey, host.pages}});
    }
    return rows;
}

QVariant WebsiteOnlyHostnameLastUseDateValueTransformer::transformedValue(const QVariant& value) const
{
    if (!value.isValid() || value.isNull())
        return {};
    return ItemTimes::shortTime(value.toDateTime());
}
