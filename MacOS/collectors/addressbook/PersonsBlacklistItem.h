#pragma once

#include <QList>
#include <QString>

#include <optional>

class ConfigurationNode;

// One entry of the persons black list: a name that the mail and chat collectors never add to a
// day's persons, while the entry is enabled. The list lives under "BlackList" in the settings
// of the persons kind, in the user's order.
class PersonsBlacklistItem {
public:
    static inline const QString blackListKey = QStringLiteral("BlackList");
    static inline const QString valueKey = QStringLiteral("Value");
    static inline const QString enabledKey = QStringLiteral("Enabled");
    // The settings node that holds the list: the persons kind's own.
    static inline const QString personsConfigurationKey = QStringLiteral("Persons");

    PersonsBlacklistItem() = default;
    PersonsBlacklistItem(std::optional<QString> value, bool enabled);

    const std::optional<QString>& value() const { return m_value; }
    void setValue(std::optional<QString> value) { m_value = std::move(value); }
    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }

    bool operator==(const PersonsBlacklistItem&) const = default;

    // The stored list; a value of another kind than a list reads as an empty list, and
    // entries that are not dictionaries are skipped.
    static QList<PersonsBlacklistItem> blacklistFromConfiguration(const ConfigurationNode& configuration);
    // Stores the list; the node announces it to every node of its key in both programs.
    static void blacklist(const QList<PersonsBlacklistItem>& items, ConfigurationNode& configuration);

private:
    std::optional<QString> m_value;
    bool m_enabled = false;
};
