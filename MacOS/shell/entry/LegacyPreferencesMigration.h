#pragma once

#include "Core/logging/LoggingAdditions.h"

#include <QString>

#include <functional>
#include <optional>
#include <utility>

class StartupAlerts;

namespace foundation {
class UserDefaults;
}

// Moves the settings of two older generations of preference files into configuration nodes:
// the shared file of the machine, and the per-host files. Each generation is moved once: the
// standard defaults remember it ("MigratedShared", "MigratedByHost").
class LegacyPreferencesMigration : public LoggingAdditions {
public:
    static inline const QString migratedSharedKey = QStringLiteral("MigratedShared");
    static inline const QString migratedByHostKey = QStringLiteral("MigratedByHost");

    // Deletes a file; false with a reason when it could not.
    using FileRemover = std::function<bool(const QString& path, QString* why)>;

    LegacyPreferencesMigration(foundation::UserDefaults& standardDefaults, StartupAlerts& alerts);

    void setFileRemover(FileRemover remover) { m_removeFile = std::move(remover); }

    void migrate();
    void migrateSharedGeneration();
    void migrateByHostGeneration();

    // The preferences domain followed by ".Shared." and this machine's key prefix.
    static QString legacySharedDomain();
    static QString legacySharedFilePath();
    // A legacy key split at its first "_" into node key and property; nothing when either is
    // empty, or for the markers that end with "_StillExists".
    static std::optional<std::pair<QString, QString>> splitLegacyKey(const QString& key);
    // The node key of a per-host file: names of the preferences domain, a node key, a host part
    // and "plist", six parts in all; nothing for any other name.
    static std::optional<QString> nodeKeyOfByHostFile(const QString& fileName);

private:
    void migrateByHostFile(const QString& path, const QString& nodeKey);
    void setValues(const QString& nodeKey, const QVariantMap& values);

    foundation::UserDefaults& m_defaults;
    StartupAlerts& m_alerts;
    FileRemover m_removeFile;
};
