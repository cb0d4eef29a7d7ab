#include "PersonsBlacklistItem.h"

#include "Core/configuration/ConfigurationNode.h"
#include "platform/foundation/UserDefaults.h"

#include <QVariantList>
#include <QVariantMap>

PersonsBlacklistItem::PersonsBlacklistItem(std::optional<QString> value, bool enabled)
    : m_value(std::move(value))
    , m_enabled(enabled)
{
}

QList<PersonsBlacklistItem> PersonsBlacklistItem::blacklistFromConfiguration(const ConfigurationNode& configuration)
{
    const QVariant stored = configuration.value(blackListKey);
    if (stored.typeId() != QMetaType::QVariantList)
        return {};
    QList<PersonsBlacklistItem> items;
    for (const QVariant& entry : stored.toList()) {
        if (entry.typeId() != QMetaType::QVariantMap)
            continue;
        const QVariantMap values = entry.toMap();
        const QVariant value = values.value(valueKey);
        items << PersonsBlacklistItem(value.isValid() ? std::optional<QString>(value.toString()) : std::nullopt,
            foundation::variantToBool(values.value(enabledKey)));
    }
    return items;
}

void PersonsBlacklistItem::blacklist(const QList<PersonsBlacklistItem>& items, ConfigurationNode& configuration)
{
    QVariantList stored;
    for (const PersonsBlacklistItem& item : items) {
        QVariantMap entry{{enabledKey, item.enabled()}};
        if (item.value())
            entry.insert(valueKey, *item.value());
        stored << entry;
    }
    configuration.setValue(stored, blackListKey);
}
