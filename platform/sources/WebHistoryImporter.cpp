#include "WebHistoryImporter.h"

#include "MetadataAttributes.h"

#include "platform/foundation/PropertyList.h"

namespace sources {

std::optional<QVariantMap> WebHistoryImporter::importAttributes(const QString& path) const
{
    const std::optional<QVariant> entry = foundation::PropertyList::readFile(path);
    if (!entry || entry->typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap values = entry->toMap();
    QVariantMap attributes;
    const QString url = values.value(QStringLiteral("URL")).toString();
    if (!url.isEmpty())
        attributes.insert(MetadataAttribute::url, url);
    // An entry without a title has none, not the name of its file.
    attributes.insert(MetadataAttribute::displayName, values.value(QStringLiteral("Name")).toString());
    return attributes;
}

} // namespace sources
