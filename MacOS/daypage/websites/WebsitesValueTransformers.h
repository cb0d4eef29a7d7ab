#pragma once

#include "platform/objectstore/ManagedObject.h"

#include <QVariant>

// The pages of a day grouped by host: one row per domain name with "Hostname", "VisitNumber"
// (the day's pages of that host), "LastVisitDate" (the latest visit among them), "Domain" and
// "Items" (the pages), in no particular order.
class WebsitesItemsToDomainsValueTransformer {
public:
    static inline const QString hostnameKey = QStringLiteral("Hostname");
    static inline const QString visitNumberKey = QStringLiteral("VisitNumber");
    static inline const QString lastVisitDateKey = QStringLiteral("LastVisitDate");
    static inline const QString domainKey = QStringLiteral("Domain");
    static inline const QString itemsKey = QStringLiteral("Items");

    QVariantList transformedValue(const QList<store::ManagedObject*>& items) const;
};

// A host's last visit as short time text; none for none.
class WebsiteOnlyHostnameLastUseDateValueTransformer {
public:
    QVariant transformedValue(const QVariant& value) const;
};

// A page's visit as short time text.
class WebsitesElementItemTimeValueFormatter : public WebsiteOnlyHostnameLastUseDateValueTransformer {};
