#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace sources {

// The Linux program that plays the part of an application the collectors name by its bundle
// identifier: its desktop entries and the executables it runs as.
struct ApplicationIdentity {
    QString bundleIdentifier;
    QString name;
    // Desktop entry identifiers, without ".desktop".
    QStringList desktopEntries;
    // What its processes run: a file name ("chromium"), or with a "/" the end of the path
    // ("/opt/google/chrome/chrome").
    QStringList executables;

    // Whether a process of that executable path is one of the program's.
    bool matchesExecutable(const QString& executablePath) const;
};

// The one table of those programs. Thread-safe.
namespace ApplicationIdentities {

inline const QString chrome = QStringLiteral("com.google.Chrome");
inline const QString chromium = QStringLiteral("org.chromium.Chromium");
inline const QString firefox = QStringLiteral("org.mozilla.firefox");
inline const QString iChat = QStringLiteral("com.apple.iChat");
inline const QString adium = QStringLiteral("com.adiumX.adiumX");

// Nothing for an identifier without a Linux program.
std::optional<ApplicationIdentity> forBundleIdentifier(const QString& bundleIdentifier);

// Puts an identity into the table in place of one of the same identifier; tests point an
// identifier at programs of their own with it.
void registerIdentity(const ApplicationIdentity& identity);

} // namespace ApplicationIdentities

} // namespace sources
