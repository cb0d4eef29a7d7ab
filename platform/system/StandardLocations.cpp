#include "StandardLocations.h"

#include <QDir>
#include <QStandardPaths>

namespace sys::StandardLocations {
namespace {

QString xdgFolder(const char* variable, const QString& fallbackBelowHome)
{
    const QString fromEnvironment = qEnvironmentVariable(variable);
    if (!fromEnvironment.isEmpty() && QDir::isAbsolutePath(fromEnvironment))
        return QDir::cleanPath(fromEnvironment);
    return QDir::cleanPath(QDir::homePath() + QLatin1Char('/') + fallbackBelowHome);
}

} // namespace

QString applicationSupportDirectory()
{
    return xdgFolder("XDG_DATA_HOME", QStringLiteral(".local/share"));
}

QString preferencesDirectory()
{
    return xdgFolder("XDG_CONFIG_HOME", QStringLiteral(".config"));
}

QString lorvendalePreferencesDirectory()
{
    return preferencesDirectory() + QStringLiteral("/lorvendale");
}

QString byHostPreferencesDirectory()
{
    return lorvendalePreferencesDirectory() + QStringLiteral("/ByHost");
}

QString autostartDirectory()
{
    return preferencesDirectory() + QStringLiteral("/autostart");
}

QString temporaryDirectory()
{
    return QDir::tempPath();
}

QString preferencesDomainFile(const QString& domain)
{
    return lorvendalePreferencesDirectory() + QLatin1Char('/') + domain + QStringLiteral(".plist");
}

QString standardDefaultsFile(const QString& programName)
{
    return preferencesDomainFile(programName.isEmpty() ? QStringLiteral("Lorvendale") : programName);
}

} // namespace sys::StandardLocations
