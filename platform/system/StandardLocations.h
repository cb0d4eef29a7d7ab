#pragma once

#include <QString>

namespace sys {

// The one table of where things live on this system. Everything else asks here.
namespace StandardLocations {

// The preferences domain that both programs and the libraries share.
inline const QString preferencesDomain = QStringLiteral("org.lorvendale.Lorvendale");

// The user's application-support folder: the XDG data home (~/.local/share).
QString applicationSupportDirectory();
// The user's preferences: the XDG config home (~/.config).
QString preferencesDirectory();
// Our own folder among the preferences, where every settings file of ours lives.
QString lorvendalePreferencesDirectory();
// Where the older generation of per-host preference files lay, below our preferences folder.
QString byHostPreferencesDirectory();
// The login items: XDG autostart entries.
QString autostartDirectory();
// The temporary folder.
QString temporaryDirectory();

// The settings file of a preferences domain.
QString preferencesDomainFile(const QString& domain);
// The standard defaults of one program.
QString standardDefaultsFile(const QString& programName);

} // namespace StandardLocations

} // namespace sys
