#include "BrowserPaths.h"

#include "ApplicationIdentities.h"

#include "platform/system/StandardLocations.h"

#include <QDir>

namespace sources::BrowserPaths {
namespace {

QString home(const QString& below)
{
    return QDir::homePath() + QLatin1Char('/') + below;
}

QString configuration(const QString& below)
{
    return sys::StandardLocations::preferencesDirectory() + QLatin1Char('/') + below;
}

ChromiumHistory history(const QString& label, const QString& bundleIdentifier, const QString& browserFolder)
{
    return {label, bundleIdentifier, browserFolder, browserFolder + QStringLiteral("/Default/History")};
}

} // namespace

QList<FirefoxRoot> firefoxRoots()
{
    return {
        {QString(), home(QStringLiteral(".mozilla/firefox"))},
        {QStringLiteral("XDG"), configuration(QStringLiteral("mozilla/firefox"))},
        {QStringLiteral("Snap"), home(QStringLiteral("snap/firefox/common/.mozilla/firefox"))},
        {QStringLiteral("Flatpak"), home(QStringLiteral(".var/app/org.mozilla.firefox/.mozilla/firefox"))},
        {QStringLiteral("FlatpakXDG"), home(QStringLiteral(".var/app/org.mozilla.firefox/config/mozilla/firefox"))},
    };
}

QList<ChromiumHistory> chromiumHistories()
{
    return {
        history(QString(), ApplicationIdentities::chrome, configuration(QStringLiteral("google-chrome"))),
        history(QStringLiteral("Chromium"), ApplicationIdentities::chromium, configuration(QStringLiteral("chromium"))),
        history(QStringLiteral("ChromiumSnap"), ApplicationIdentities::chromium, home(QStringLiteral("snap/chromium/common/chromium"))),
        history(QStringLiteral("ChromiumFlatpak"), ApplicationIdentities::chromium, home(QStringLiteral(".var/app/org.chromium.Chromium/config/chromium"))),
        history(QStringLiteral("ChromeFlatpak"), ApplicationIdentities::chrome, home(QStringLiteral(".var/app/com.google.Chrome/config/google-chrome"))),
    };
}

} // namespace sources::BrowserPaths
