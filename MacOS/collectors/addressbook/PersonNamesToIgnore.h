#pragma once

#include <QSet>
#include <QString>

#include <optional>

class ConfigurationNode;

// The names that the mail and chat collectors do not add to a day's persons: the enabled
// entries of the persons black list in their compare form (lower case, blanks and tabs
// trimmed), so that an entry matches a whole name whatever its letter case and the blanks
// around it, and never a part of a name. Built on first use; emptied when the list changes.
class PersonNamesToIgnore {
public:
    static QString makeContactNameToIgnoreCache(const QString& name);

    // Reads the black list of the persons settings again.
    void updateContactNamesToIgnore(const ConfigurationNode& personsConfiguration);
    // The list changed: the next question reads it again.
    void invalidate() { m_names.reset(); }
    bool needsUpdate() const { return !m_names; }

    // Whether a person's formatted name is on the list; reads the list first when needed.
    bool ignores(const QString& formattedName, const ConfigurationNode& personsConfiguration);
    QSet<QString> names() const { return m_names.value_or(QSet<QString>()); }

private:
    std::optional<QSet<QString>> m_names;
};
