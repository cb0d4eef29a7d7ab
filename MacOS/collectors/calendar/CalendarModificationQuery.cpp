#include "CalendarModificationQuery.h"

#include "platform/sources/CalendarStore.h"
#include "platform/sources/FileContentType.h"
#include "platform/sources/MetadataAttributes.h"

CalendarModificationQuery::CalendarModificationQuery(QObject* parent)
    : SpotlightQuery(parent)
{
    setAttributes({sources::MetadataAttribute::path});
    setFilterExpression(QStringLiteral("kMDItemContentType='%1'").arg(sources::FileContentTypes::calendarEvent));
}

QList<QVariantMap> CalendarModificationQuery::prepareItems(const QVariantMap& attributes) const
{
    const QString path = attributes.value(sources::MetadataAttribute::path).toString();
    if (path.isEmpty()) {
        info(QStringLiteral("missing kMDItemPath"));
        return {};
    }
    // A file that cannot be read is reported by the calendar store, once until it changes.
    const std::optional<QList<sources::CalendarStore::EventDigest>> events = sources::CalendarStore::eventDigestsInFile(path);
    if (!events)
        return {};
    if (events->isEmpty()) {
        error(QStringLiteral("unable to find UID in ics file at path %@"), path);
        return {};
    }
    const auto known = m_knownDigests.constFind(path);
    const bool seenBefore = known != m_knownDigests.cend();
    QHash<QString, QByteArray> now;
    QList<QVariantMap> items;
    for (const sources::CalendarStore::EventDigest& event : *events) {
        now.insert(event.uid, event.digest);
        if (!seenBefore || known->value(event.uid) != event.digest)
            items.append({{idKey, event.uid}});
    }
    m_knownDigests.insert(path, now);
    return items;
}
